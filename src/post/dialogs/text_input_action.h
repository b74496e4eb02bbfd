// The input of the text objects: keys and timer ticks, one action at a time.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/uefi/base.h"
#include "platform/uefi/key_code_input.h"
#include "post/keys/key_actions.h"

enum class ActionKind : uint16_t { None, Key, Timer, Pointer };

struct ActionRecord {
  ActionKind kind = ActionKind::None;
  KeyCodeData key = {};
  uint32_t ticks = 0;  // Tenths of a second since the last timer action.
  TextPointerRecord pointer = {};

  bool IsKey() const { return kind == ActionKind::Key; }
  // What the mapping hooks make of a key or pointer action; ACTION_NONE for the other kinds.
  uint32_t Code() const;
};

class TextInputAction {
 public:
  TextInputAction();
  TextInputAction(const TextInputAction&) = delete;
  TextInputAction& operator=(const TextInputAction&) = delete;
  ~TextInputAction();

  // Whether the tick timer could be started.
  EFI_STATUS Status() const { return status_; }

  // Keeps an action that is still pending; else takes the ticks, or waits briefly for a key. EFI_UNSUPPORTED when
  // nothing came.
  EFI_STATUS GetAction();
  void ClearAction() { action_ = {}; }
  ActionRecord& Action() { return action_; }

  // Drops the pending action and waits briefly for the next; null when none came.
  ActionRecord* NextAction();

 private:
  static void EFIAPI OnTick(EFI_EVENT event, void* context);

  ActionRecord action_;
  std::atomic<uint32_t> ticks_ = 0;
  EFI_EVENT timer_ = nullptr;
  EFI_STATUS status_;
};
