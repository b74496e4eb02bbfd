// Polls the platform's pointer protocol for the graphical front end.
#pragma once

#include <cstdint>

#include "platform/uefi/pointer_cursor.h"

// At most one of the flags is set.
struct PointerState {
  uint32_t x = 0;
  uint32_t y = 0;
  bool left = false;
  bool right = false;
  bool button3 = false;
  bool wheelUp = false;
  bool wheelDown = false;
};

class PointerAdapter {
 public:
  // Takes the pointer's present position and buttons as the starting point, so that they are not reported as a change.
  explicit PointerAdapter(PointerCursorProtocol* protocol);

  // EFI_NOT_READY when nothing changed since the last call. A position that the hosted drawing window takes is
  // reported without buttons.
  EFI_STATUS ReadPointerEvent(PointerState& event);

  PointerCursorProtocol* Protocol() const { return protocol_; }

 private:
  PointerCursorProtocol* protocol_;
  int32_t x_ = 0;
  int32_t y_ = 0;
  PointerButtonState buttons_ = PointerButtonState::NONE;
};
