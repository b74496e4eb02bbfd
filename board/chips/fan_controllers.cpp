/*
 * Models two fan chips as plain register arrays and computes the duty that their contents call
 * for. The protocol functions and the register accessors work on the same arrays, so a change made
 * through one is seen by the other and by the duty functions at once. Installation fills in the
 * standard curves before it publishes the protocols. The duty functions only read the registers.
 */
#include "board/chips/fan_controllers.h"

#include <algorithm>

#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/uefi/fan_controllers.h"

namespace board {
namespace {

constexpr int FULL_DUTY = 255;

constexpr uint8_t MONITOR_BANKS = 3, MONITOR_FANS = 6;
constexpr uint8_t CURVE_BASES[MONITOR_FANS] = {0x60, 0x68, 0x70, 0x78, 0xA0, 0xA8};
// Offsets from a fan's curve base in bank 0; the next enumeration counts from its knee base in
// bank 2.
enum { OFF_TEMPERATURE, START_TEMPERATURE, FULL_TEMPERATURE, START_DUTY, FIRST_SLOPE };
enum { KNEE_TEMPERATURE, SECOND_SLOPE };
// The top bit switches the second slope on, and the low seven bits give a slope in eighths of a
// duty step per degree.
constexpr uint8_t SLOPE_ON = 0x80, SLOPE_MASK = 0x7F;

constexpr uint8_t EXTENSION_UNIT = 5, CHANNELS = 3, CHANNEL_SELECT = 0x43, FIRST_CHANNEL = 10;
// Three points follow, each a temperature and a duty.
constexpr uint8_t FIRST_POINT = 0x4A, POINTS = 3;
constexpr uint8_t PWM_CHANNELS = 0x80, STOPPING_CHANNELS = 0x86;

uint8_t monitor[MONITOR_BANKS][256];
uint8_t extension[CHANNELS][256];

// Fans count from 1, so fan 1 starts at 0x60. A fan outside 1 to 6 would index past the table.
uint8_t* CurveOf(uint8_t fan) { return &monitor[0][CURVE_BASES[fan - 1]]; }
uint8_t* KneeOf(uint8_t fan) { return &monitor[2][0x10 * fan]; }
// Register values 10, 11 and 12 select channels 0, 1 and 2. The remainder keeps other values in
// range: a register still at 0 gives 246 as a byte, and 246 % 3 selects channel 0.
uint8_t SelectedChannel() { return static_cast<uint8_t>(extension[0][CHANNEL_SELECT] - FIRST_CHANNEL) % CHANNELS; }

EFI_STATUS EFIAPI ReadMonitor(uint8_t bank, uint8_t index, uint8_t* value) {
  if (bank >= MONITOR_BANKS) return EFI_INVALID_PARAMETER;
  *value = monitor[bank][index];
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteMonitor(uint8_t bank, uint8_t index, uint8_t value) {
  if (bank >= MONITOR_BANKS) return EFI_INVALID_PARAMETER;
  monitor[bank][index] = value;
  DebugPrint("board: monitor %X:%02X = %02X\n", bank, index, value);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadExtension(uint8_t unit, uint8_t index, uint8_t* value) {
  if (unit != EXTENSION_UNIT) return EFI_NOT_FOUND;
  *value = ExtensionRegister(SelectedChannel(), index);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteExtension(uint8_t unit, uint8_t index, uint8_t value) {
  if (unit != EXTENSION_UNIT) return EFI_NOT_FOUND;
  ExtensionRegister(SelectedChannel(), index) = value;
  // The channel is worked out again after the write, so a write to the select register is logged
  // under the channel it has just selected.
  DebugPrint("board: extension %X:%02X = %02X\n", SelectedChannel(), index, value);
  return EFI_SUCCESS;
}

HwMonitorProtocol monitorProtocol = {.Read = ReadMonitor, .Write = WriteMonitor};
SioAccessProtocol extensionProtocol = {.Read = ReadExtension, .Write = WriteExtension};

}  // namespace

void InstallFanControllers() {
  // The first value, 0x80, is -128 when read as signed, so the fan never switches off at ordinary
  // temperatures.
  constexpr uint8_t STANDARD_CURVE[] = {0x80, 20, 70, 51, 22};
  constexpr uint8_t STANDARD_KNEE[] = {65, SLOPE_ON | 123};
  constexpr uint8_t STANDARD_POINTS[] = {20, 51, 65, 178, 70, 255};
  for (uint8_t fan = 1; fan <= MONITOR_FANS; ++fan) {
    std::ranges::copy(STANDARD_CURVE, CurveOf(fan));
    std::ranges::copy(STANDARD_KNEE, KneeOf(fan));
  }
  for (auto& channel : extension) std::ranges::copy(STANDARD_POINTS, &channel[FIRST_POINT]);
  ExtensionRegister(0, PWM_CHANNELS) = 0x70;

  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &monitorProtocol);
  InstallProtocol(handle, &extensionProtocol);
}

uint8_t& MonitorRegister(uint8_t bank, uint8_t index) { return monitor[bank][index]; }

uint8_t& ExtensionRegister(uint8_t channel, uint8_t index) {
  // Only the six indexes 0x4A to 0x4F have a copy per channel. The others go to row 0, whichever
  // channel is asked for.
  return extension[index >= FIRST_POINT && index < FIRST_POINT + 2 * POINTS ? channel : 0][index];
}

uint8_t MonitorDuty(uint8_t fan, int temperature) {
  const uint8_t* curve = CurveOf(fan);
  const uint8_t* knee = KneeOf(fan);
  if (temperature < static_cast<int8_t>(curve[OFF_TEMPERATURE])) return 0;
  if (temperature >= curve[FULL_TEMPERATURE]) return FULL_DUTY;
  // With the second slope off, the bend is the temperature itself, so the second term below
  // becomes zero.
  const int bend = knee[SECOND_SLOPE] & SLOPE_ON ? std::min<int>(temperature, knee[KNEE_TEMPERATURE]) : temperature;
  // On the standard curve at 69 degrees the bend is 65: 45 * 22 + 4 * 123 = 1482 eighths, or 185
  // whole steps, which added to 51 make 236.
  const int eighths = std::max(bend - curve[START_TEMPERATURE], 0) * (curve[FIRST_SLOPE] & SLOPE_MASK) +
                      (temperature - bend) * (knee[SECOND_SLOPE] & SLOPE_MASK);
  return std::min(curve[START_DUTY] + eighths / 8, FULL_DUTY);
}

uint8_t ExtensionDuty(uint8_t channel, int temperature) {
  const uint8_t* point = &extension[channel][FIRST_POINT];
  // Below the first point, the channel's bit in the shared register chooses between stopping and
  // holding the first duty.
  if (temperature < point[0]) return ExtensionRegister(channel, STOPPING_CHANNELS) >> channel & 1 ? 0 : point[1];
  for (int next = 1; next < POINTS; ++next, point += 2) {
    // At 50 degrees the standard points give 51 + 127 * 30 / 45 = 135. The divisor cannot be zero,
    // because the temperature is at least the left point's and below the right one's.
    if (temperature < point[2])
      return point[1] + (point[3] - point[1]) * (temperature - point[0]) / (point[2] - point[0]);
  }
  // From the last point's temperature upwards the duty is full, whatever duty that point holds.
  return FULL_DUTY;
}

}  // namespace board
