// A USB tablet, for which the stock firmware has no driver.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/uefi/base.h"

namespace board {

struct TabletReport {
  static constexpr uint8_t LEFT = 0x01, RIGHT = 0x02, MIDDLE = 0x04;
  static constexpr int32_t RANGE = 0x8000;

  uint8_t buttons = 0;
  uint16_t x = RANGE / 2;
  uint16_t y = RANGE / 2;
  int8_t wheel = 0;  // One notch at most; positive is away from the user.
};

// Reports arrive at any time and wait in a queue, so that a click is not lost while the screen is being drawn.
class UsbTablet {
 public:
  // Listens to every tablet that is plugged in.
  void Connect();

  std::optional<TabletReport> TakeReport();
  bool HasReport() const { return count_ != 0; }

 private:
  struct Entry {
    TabletReport report;
    bool onlyMoves;
  };

  static EFI_STATUS EFIAPI OnTransfer(void* data, UINTN size, void* context, uint32_t result);
  void Enqueue(TabletReport report);

  std::array<Entry, 64> queue_{};
  size_t first_ = 0;
  size_t count_ = 0;
  TabletReport latest_;
};

}  // namespace board
