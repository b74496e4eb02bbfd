// The chips on the virtual board.
#include "board/chips/chip_bus.h"
#include "board/chips/reset_control.h"

namespace board {
namespace {

constexpr void (*CHIPS[])(ChipBus& bus) = {
    PlugResetControl,
};

}  // namespace

ChipBus& Chips() {
  static ChipBus* bus;
  if (!bus) {
    bus = new ChipBus;
    for (const auto plug : CHIPS) plug(*bus);
  }
  return *bus;
}

}  // namespace board
