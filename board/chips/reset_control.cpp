/*
 * Turns writes to the reset port into calls to the firmware's ResetSystem.
 */
#include "board/chips/reset_control.h"

#include "platform/firmware.h"

namespace board {
namespace {

constexpr uint16_t RESET_CONTROL_PORT = 0xCF9;
constexpr uint8_t RESET_NOW = 0x04;
constexpr uint8_t CYCLE_POWER = 0x08;

uint8_t latch = 0;

uint64_t ReadResetControl(uint64_t) { return latch; }

void WriteResetControl(uint64_t, uint64_t value) {
  // Only the power bit is kept, so the reset bit always reads back as 0. Writing 0x06 resets warm
  // and 0x0E cold.
  latch = value & CYCLE_POWER;
  if ((value & RESET_NOW) == 0) return;
  RuntimeServices()->ResetSystem(value & CYCLE_POWER ? EfiResetCold : EfiResetWarm, EFI_SUCCESS, 0, nullptr);
}

}  // namespace

void PlugResetControl(ChipBus& bus) {
  bus.Map(Space::PORT, RESET_CONTROL_PORT, 1, {.read = ReadResetControl, .write = WriteResetControl});
}

}  // namespace board
