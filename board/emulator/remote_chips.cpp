// Takes the place of chip_list.cpp in the virtual board's driver, so that it and the board see the same chips.
#include "board/chips/chip_bus.h"
#include "platform/firmware.h"

namespace board {

ChipBus& Chips() {
  static ChipBus* const bus = LocateProtocol<ChipBus>();
  return *bus;
}

}  // namespace board
