/*
 * Turns fan curves into register values for the hardware monitor chip, and switches headers
 * between DC and PWM. ApplyHwmFanProfile picks the points of a curve that matter and hands them to
 * one of the setters, which work out slopes and write them through the firmware's monitor
 * protocol. The curve setters clear the old knee, write the first slope, add a second if there is
 * one, and call StartCurve last.
 */
#include "pages/fan/monitor_fans.h"

#include <algorithm>

#include "pages/cpu/chipset_pins.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/uefi/fan_controllers.h"

namespace {

struct Register {
  uint8_t bank;
  uint8_t index;
};

// From the fan's base in bank 0.
enum CurveRegister : uint8_t {
  OFF_TEMPERATURE,
  START_TEMPERATURE,
  FULL_TEMPERATURE,
  START_DUTY,
  FIRST_SLOPE,
  HYSTERESIS
};
// From its base in bank 2. The chip has further segments, which no curve of ours uses.
enum KneeRegister : uint8_t {
  KNEE_TEMPERATURE = 0,
  SECOND_SLOPE = 1,
  KNEE_OFFSET = 3,
  THIRD_SLOPE = 5,
  FOURTH_SLOPE = 9
};

struct FanRegisters {
  uint8_t curveBase;
  uint8_t kneeBase;
  uint8_t control;

  // The type of the offset selects the bank. For fan 2, START_DUTY is 0x6B in bank 0 and
  // SECOND_SLOPE is 0x21 in bank 2.
  Register operator[](CurveRegister offset) const { return {0, static_cast<uint8_t>(curveBase + offset)}; }
  Register operator[](KneeRegister offset) const { return {2, static_cast<uint8_t>(kneeBase + offset)}; }
};
constexpr FanRegisters FAN_REGISTERS[] = {
    {0x60, 0x10, 0x15}, {0x68, 0x20, 0x16}, {0x70, 0x30, 0x17},
    {0x78, 0x40, 0x1E}, {0xA0, 0x50, 0x1F}, {0xA8, 0x60, 0x92},
};
// Fans count from 1 to 6; there is no check, so any other number reads outside the table.
const FanRegisters& RegistersOf(uint8_t fan) { return FAN_REGISTERS[fan - 1]; }

constexpr Register LOAD_CURVES = {0, 0x0A};
constexpr uint8_t ENABLE = 0x80;
constexpr uint8_t NEVER_OFF = 0x80;
constexpr uint8_t STEEPEST = 0x7F;
constexpr uint8_t CPU_FAN = 1;

// Gives 0 when the protocol is missing. Write then does nothing, so a read-modify-write built on
// that 0 reaches no register.
uint8_t Read(Register from) {
  uint8_t value = 0;
  if (const auto* monitor = LocateProtocol<HwMonitorProtocol>()) monitor->Read(from.bank, from.index, &value);
  return value;
}

void Write(Register to, uint8_t value) {
  if (const auto* monitor = LocateProtocol<HwMonitorProtocol>()) monitor->Write(to.bank, to.index, value);
}

// Duty steps per degree, in eighths. It may be more than a register holds.
int SlopeCode(FanPoint from, FanPoint to) {
  if (to.duty < from.duty) return 0;
  // Also keeps the division below from a zero or negative span.
  if (to.temperature <= from.temperature) return STEEPEST;
  // A rise of 60 duty steps over 20 degrees gives 8 * 60 / 20 = 24, which is 3 steps per degree.
  // Fractions are cut off.
  return 8 * (to.duty - from.duty) / (to.temperature - from.temperature);
}

// The cap keeps a large code out of the top bit, which WriteSecondSlope uses as ENABLE.
uint8_t SlopeBits(int code) { return std::min<int>(code, STEEPEST); }

void ClearSecondSlope(const FanRegisters& fan) {
  for (const KneeRegister slope : {SECOND_SLOPE, THIRD_SLOPE, FOURTH_SLOPE}) Write(fan[slope], 0);
}

void WriteFirstSlope(const FanRegisters& fan, FanPoint start, int slope, uint8_t fullSpeedTemperature) {
  // Removes the knee of an earlier profile, which a curve with one slope would otherwise keep. For
  // the same reason WriteSecondSlope has to come after this function.
  ClearSecondSlope(fan);
  Write(fan[OFF_TEMPERATURE], NEVER_OFF);
  Write(fan[START_TEMPERATURE], start.temperature);
  Write(fan[FULL_TEMPERATURE], fullSpeedTemperature);
  Write(fan[START_DUTY], start.duty);
  // Replaces the low seven bits and keeps the top one as the chip has it.
  Write(fan[FIRST_SLOPE], (Read(fan[FIRST_SLOPE]) & ~STEEPEST) | SlopeBits(slope));
}

void WriteSecondSlope(const FanRegisters& fan, uint8_t temperature, int slope) {
  Write(fan[KNEE_TEMPERATURE], temperature);
  Write(fan[SECOND_SLOPE], SlopeBits(slope) | ENABLE);
  Write(fan[KNEE_OFFSET], 0);
}

void StartCurve(const FanRegisters& fan) {
  const Register control = {0, fan.control};
  Write(control, Read(control) | ENABLE);
  // Raises the load bit and drops it again, so the curve's registers must hold their new values
  // before this.
  Write(LOAD_CURVES, Read(LOAD_CURVES) | ENABLE);
  Write(LOAD_CURVES, Read(LOAD_CURVES) & ~ENABLE);
}

}  // namespace

// Leaves the temperatures and the first slope as they were; the other setters write them afresh
// through WriteFirstSlope.
void HwmSetFullSpeed(uint8_t fan) {
  const FanRegisters& registers = RegistersOf(fan);
  ClearSecondSlope(registers);
  Write(registers[OFF_TEMPERATURE], NEVER_OFF);
  Write(registers[START_DUTY], FULL_DUTY);
}

void HwmSetOneSlope(uint8_t fan, FanPoint start, uint8_t fullSpeedTemperature) {
  const FanRegisters& registers = RegistersOf(fan);
  WriteFirstSlope(registers, start, SlopeCode(start, {fullSpeedTemperature, FULL_DUTY}), fullSpeedTemperature);
  Write(registers[HYSTERESIS], 0);
  StartCurve(registers);
}

void HwmSetTwoSlope(uint8_t fan, FanPoint start, FanPoint knee, uint8_t fullSpeedTemperature) {
  const FanRegisters& registers = RegistersOf(fan);
  WriteFirstSlope(registers, start, SlopeCode(start, knee), fullSpeedTemperature);
  Write(registers[HYSTERESIS], 0);
  WriteSecondSlope(registers, knee.temperature, SlopeCode(knee, {fullSpeedTemperature, FULL_DUTY}));
  StartCurve(registers);
}

void HwmSetThreePoint(uint8_t fan, FanPoint start, FanPoint knee, FanPoint end) {
  const FanRegisters& registers = RegistersOf(fan);
  // Kept uncapped for the test below: 100 duty steps in 5 degrees give 160, more than the 127 that
  // fits.
  const int first = SlopeCode(start, knee);
  WriteFirstSlope(registers, start, first, end.temperature);
  // A first slope that the chip cannot follow falls short of the knee, and the second has to catch up.
  WriteSecondSlope(registers, knee.temperature, first > STEEPEST ? STEEPEST : SlopeCode(knee, end));
  StartCurve(registers);
}

void ApplyHwmFanProfile(uint8_t fan, const FanRecord& record, FanProfile profile, bool stop) {
  const FanCurve& curve = record.CurveOf(profile);
  switch (profile) {
    case FanProfile::Standard:
    case FanProfile::Silent:
    case FanProfile::Turbo:
      // DC climbs straight from point 0 to full duty at the temperature of point 1. PWM bends at
      // point 1 and is full at point 2, so the duties of those last points are not used.
      if (record.drive == FanDrive::Dc) return HwmSetOneSlope(fan, PointOf(curve, 0), PointOf(curve, 1).temperature);
      return HwmSetTwoSlope(fan, PointOf(curve, 0), PointOf(curve, 1), PointOf(curve, 2).temperature);
    case FanProfile::Manual:
      // Points 1 to 3 are the ones that the user moves; point 0 plays no part here.
      HwmSetThreePoint(fan, PointOf(curve, 1), PointOf(curve, 2), PointOf(curve, 3));
      // Has to follow the curve, since WriteFirstSlope has just set NEVER_OFF. With stop on, the
      // off temperature equals the start temperature; the processor's fan is never given one.
      return Write(RegistersOf(fan)[OFF_TEMPERATURE],
                   stop && fan != CPU_FAN ? PointOf(curve, 1).temperature : NEVER_OFF);
    case FanProfile::FullSpeed: return HwmSetFullSpeed(fan);
  }
}

void SetHeaderDriveMode(uint8_t pin, FanDrive drive) {
  constexpr uint8_t HEADER_BITS[] = {1, 3, 4, 5, 2};
  const bool high = drive == FanDrive::Pwm;
  if (pin < std::size(HEADER_BITS)) {
    // Pin 1 maps to bit 3, mask 8, and pin 4 to bit 2, mask 4. Both registers are shared by the
    // headers, so the other bits are read and written back. A pin that fits neither branch changes
    // nothing.
    const uint32_t bit = 1u << HEADER_BITS[pin];
    MmioWrite32(CHIPSET_OUTPUT_ENABLE, MmioRead32(CHIPSET_OUTPUT_ENABLE) | bit);
    MmioWrite32(CHIPSET_OUTPUT_LEVEL, (MmioRead32(CHIPSET_OUTPUT_LEVEL) & ~bit) | (high ? bit : 0));
  } else if (pin == HIGH_AMP_DRIVE_PIN) {
    constexpr uint64_t CONTROL = 0xFED81654;
    // Sets the level low first, then enables the output together with its final level, so DC stays
    // low and PWM goes high in the second write.
    MmioWrite32(CONTROL, MmioRead32(CONTROL) & ~GPIO_OUTPUT_HIGH);
    MmioWrite32(CONTROL, MmioRead32(CONTROL) | GPIO_OUTPUT_ENABLE | (high ? GPIO_OUTPUT_HIGH : 0));
  }
}
