/*
 * Keeps the fan settings in step between the stored variables, a table of default records for each
 * fan and drive type, and a protocol table with one live record for each fan. LoadSaveFanConfig
 * fills both tables from the variables and installs the protocol. SetFanProfile takes a change
 * into the variable and the tables and programs the fan's controller, while SetFanType changes the
 * drive type alone. FAN_HEADERS translates between the numbers that these parties use for the same
 * fan.
 */
#include "pages/fan/fan_config.h"

#include <algorithm>

#include "pages/fan/extension_fans.h"
#include "pages/fan/fan_curve.h"
#include "pages/fan/fan_variables.h"
#include "platform/firmware.h"
#include "post/board_query.h"

namespace {

constexpr EFI_GUID FanCalibrationGuid = Guid("948343AC-A700-4FAB-91C1-AC27C16A0CC3");
constexpr size_t CALIBRATION_SIZE = 8;
using DetectedFans = std::array<uint8_t, 7>;
constexpr uint8_t DETECTED_DC = 1;

constexpr uint32_t MIN_TEMPERATURE = 20;
// In the order of IndexOf, with 255 as full speed: 51 is 20 percent for PWM, 153 is 60 percent for
// DC.
constexpr uint32_t MIN_DUTIES[] = {51, 153};
constexpr FanDrive DRIVES[] = {FanDrive::Pwm, FanDrive::Dc};
// PWM is 0 and DC is 1. The default records, the built-in curves and the stored curves all rely on
// this order.
constexpr size_t IndexOf(FanDrive drive) { return drive == FanDrive::Dc; }

enum class Controller { Monitor, Extension };
// Marks a number that a fan does not have. As a calibration index it lies beyond the 8 bytes of
// data, so LoadMinDuty takes such a fan as not calibrated.
constexpr uint8_t NONE = UINT8_MAX;

// Every party numbers the fans in its own way.
struct FanHeader {
  // Names the fan to callers and places it in the live table; the stored number indexes the
  // variables and the default table instead.
  FanId id;
  StoredFan stored;
  Controller controller;
  uint8_t output;  // the monitor's fan number, or the extension's channel
  uint8_t drivePin;
  uint8_t calibrationByte;
  uint8_t detectedByte;
  bool canStop;  // when driven by DC
};
constexpr FanHeader FAN_HEADERS[FAN_COUNT] = {
    {FAN_CPU, STORED_CPU, Controller::Monitor, 1, 0, 0, 0, false},
    {FAN_CHASSIS_1, STORED_CHASSIS_1, Controller::Monitor, 2, 1, 1, 2, true},
    {FAN_CHASSIS_2, STORED_CHASSIS_2, Controller::Monitor, 3, 2, 2, 3, true},
    {FAN_CHASSIS_3, STORED_CHASSIS_3, Controller::Monitor, 4, 3, 3, 4, true},
    {FAN_PUMP, STORED_PUMP, Controller::Monitor, 6, 4, NONE, 5, false},
    {FAN_HIGH_AMP, STORED_HIGH_AMP, Controller::Monitor, 5, HIGH_AMP_DRIVE_PIN, NONE, 6, true},
    {FAN_EXTENSION_1, STORED_EXTENSION_1, Controller::Extension, 0, NONE, 4, NONE, true},
    {FAN_EXTENSION_2, STORED_EXTENSION_2, Controller::Extension, 1, NONE, 5, NONE, true},
    {FAN_EXTENSION_3, STORED_EXTENSION_3, Controller::Extension, 2, NONE, 6, NONE, true},
};

// The duty is 255 at each point, so the temperatures make no difference to the speed.
constexpr FanCurve FULL_SPEED_CURVE = {{0, 100, 100, 100, 100}, {255, 255, 255, 255, 255}};

// The extension fans' curves are built in; those of the others come from "VFanConfig".
struct BuiltInCurves {
  FanCurve standard, turbo, silent, manual;
};
// The entry for PWM comes first, then the one for DC. In both, turbo reaches its middle points 10
// degrees earlier than standard and silent 5 degrees later: for PWM, duty 178 comes at 55, 65 and
// 70 degrees.
constexpr BuiltInCurves EXTENSION_CURVES[] = {
    {.standard = {{20, 65, 70, 70, 100}, {51, 178, 255, 255, 255}},
     .turbo = {{20, 55, 60, 60, 100}, {51, 178, 255, 255, 255}},
     .silent = {{20, 70, 75, 75, 100}, {51, 178, 255, 255, 255}},
     .manual = {{0, 65, 70, 70, 100}, {0, 178, 255, 255, 255}}},
    {.standard = {{30, 70, 70, 70, 100}, {153, 255, 255, 255, 255}},
     .turbo = {{30, 60, 60, 60, 100}, {153, 255, 255, 255, 255}},
     .silent = {{30, 75, 75, 75, 100}, {153, 255, 255, 255, 255}},
     .manual = {{0, 70, 70, 70, 100}, {0, 255, 255, 255, 255}}},
};

// A fan on the monitor starts with empty preset and manual curves, which LoadRecords fills later.
constexpr FanRecord BuiltInRecord(const FanHeader& fan, FanDrive drive) {
  const BuiltInCurves curves =
      fan.controller == Controller::Extension ? EXTENSION_CURVES[IndexOf(drive)] : BuiltInCurves{};
  return {.id = fan.id,
          .drive = drive,
          .stopSupported = fan.canStop && drive == FanDrive::Dc,
          .standard = curves.standard,
          .turbo = curves.turbo,
          .silent = curves.silent,
          .fullSpeed = FULL_SPEED_CURVE,
          .manual = curves.manual,
          .minTemperature = MIN_TEMPERATURE,
          .minDuty = MIN_DUTIES[IndexOf(drive)]};
}

// Each fan's record for either drive type. The hardware is programmed from these.
constinit auto FAN_DEFAULT_TABLE = [] {
  std::array<std::array<FanRecord, 2>, FAN_COUNT> table{};
  for (const FanHeader& fan : FAN_HEADERS) {
    for (const FanDrive drive : DRIVES) table[fan.stored][IndexOf(drive)] = BuiltInRecord(fan, drive);
  }
  return table;
}();
// Its address goes to InstallProtocol, so it has to stay in one place while the driver runs.
FanSetupDataProtocol FAN_SETUP_TABLE;

// The two tables are indexed differently, this one by the stored number and the live one by the
// distance from FAN_CPU, so reach records through these two functions.
FanRecord& DefaultRecord(const FanHeader& fan, FanDrive drive) { return FAN_DEFAULT_TABLE[fan.stored][IndexOf(drive)]; }
FanRecord& LiveRecord(const FanHeader& fan) { return FAN_SETUP_TABLE.fans[fan.id - FAN_CPU]; }

const FanHeader* FindHeader(FanId id) {
  const auto* fan = std::ranges::find(FAN_HEADERS, id, &FanHeader::id);
  return fan == std::end(FAN_HEADERS) ? nullptr : fan;
}

// A stored percentage above 100 would wrap round to a low duty in the controller's register.
uint32_t StoredPercentToDuty(uint8_t percent) { return std::min(PercentToDuty(percent), FULL_DUTY); }

// Some processors report their temperature with an offset.
void ShiftCpuCurves(VFanConfigVariable& config, uint8_t offset) {
  constexpr uint8_t KNEE = 65, FULL_SPEED = 70;
  auto& [pwm, dc] = config.standard[STORED_CPU];
  // Counts from fixed temperatures and not from the stored ones, so that a second load does not
  // shift the curve twice. An offset of 10 puts the PWM points at 55 and 60 and the DC point at
  // 60. Turbo and silent follow, since LoadPresetCurves derives them from this curve.
  pwm.temperatures[1] = KNEE - offset;
  pwm.temperatures[2] = FULL_SPEED - offset;
  dc.temperatures[1] = FULL_SPEED - offset;
}

// An explicit DC or PWM mode decides by itself. Otherwise an extension fan goes by its
// controller's register and a monitor fan by the detected byte, where anything but DETECTED_DC,
// such as the zeros used when the variable is absent, means PWM.
FanDrive DriveInUse(const FanHeader& fan, FanControlMode mode, const DetectedFans& detected) {
  if (mode == FanControlMode::Dc) return FanDrive::Dc;
  if (mode == FanControlMode::Pwm) return FanDrive::Pwm;
  // Must return before the array below is read, because extension fans have NONE as detectedByte.
  if (fan.controller == Controller::Extension) return SioGetDriveMode(fan.output);
  return mode <= FanControlMode::Detect && detected[fan.detectedByte] == DETECTED_DC ? FanDrive::Dc : FanDrive::Pwm;
}

void LoadMinDuty(const FanHeader& fan, FanControlMode mode, FanDrive inUse, ByteSpan calibration) {
  // False for NONE and also when the calibration could not be read, as its size is then 0.
  const bool calibrated = fan.calibrationByte < calibration.size();
  if (fan.controller == Controller::Monitor) {
    // Without calibration a monitor fan goes back to the fixed minimum, while an extension fan
    // keeps the one in its record.
    DefaultRecord(fan, inUse).minDuty =
        calibrated ? StoredPercentToDuty(calibration[fan.calibrationByte]) : MIN_DUTIES[IndexOf(inUse)];
  } else if (calibrated) {
    DefaultRecord(fan, mode == FanControlMode::Dc ? FanDrive::Dc : FanDrive::Pwm).minDuty =
        StoredPercentToDuty(calibration[fan.calibrationByte]);
  }
}

void LoadPresetCurves(FanRecord& record, const VFanConfigVariable& config, StoredFan fan) {
  const size_t drive = IndexOf(record.drive);
  const VFanConfigVariable::Curve& stored = config.standard[fan][drive];
  std::ranges::copy(stored.temperatures, record.standard.temperatures.begin());
  std::ranges::copy(stored.duties, record.standard.duties.begin());
  record.standard.duties.back() = FULL_DUTY;
  // Copied after the last duty is set, so all three presets end at full speed. They share their
  // duties and differ only in temperature: a standard point at 60 with a turbo offset of 10 and a
  // silent offset of 5 gives 50 and 65.
  record.turbo = record.silent = record.standard;
  for (size_t i = 0; i < FAN_CURVE_POINTS; ++i) {
    record.turbo.temperatures[i] -= config.turboOffsets[drive][i];
    record.silent.temperatures[i] += config.silentOffsets[drive][i];
  }
}

// Only the middle points come from the variable. The first duty is the record's minimum and the
// last point is fixed at the highest temperature and full duty.
void LoadManualCurve(FanRecord& record, VFanEntry& entry, uint8_t firstTemperature) {
  FanCurve& curve = record.manual;
  for (size_t i = 1; i <= VFanEntry::MANUAL_POINTS; ++i) {
    curve.temperatures[i] = entry.ManualPoint(i).temperature[IndexOf(record.drive)];
    curve.duties[i] = StoredPercentToDuty(entry.ManualPoint(i).percent[IndexOf(record.drive)]);
  }
  curve.duties.front() = record.minDuty;
  curve.temperatures.back() = MAX_MANUAL_TEMPERATURE;
  curve.duties.back() = FULL_DUTY;
  // Comes last, when the stored temperatures and the end point are in place.
  NormalizeManualTemps(curve.temperatures, firstTemperature);
}

void LoadRecords(const FanHeader& fan, VFanEntry& entry, const VFanConfigVariable& config) {
  const bool onMonitor = fan.controller == Controller::Monitor;
  for (const FanDrive drive : DRIVES) {
    FanRecord& record = DefaultRecord(fan, drive);
    // Full speed is stored as a mode, which leaves the profile chosen before it in entry.profile;
    // the mode is therefore looked at first.
    record.profile = entry.mode == FanControlMode::FullSpeed ? FanProfile::FullSpeed : FanProfile{entry.profile};
    // The processor's fan and PWM records never get permission to stop, whatever the variable
    // says.
    record.stopEnabled = drive == FanDrive::Dc && fan.id != FAN_CPU && entry.stopEnabled;
    if (onMonitor) LoadPresetCurves(record, config, fan.stored);
    LoadManualCurve(record, entry, onMonitor ? record.minTemperature : 0);
  }
}

// Takes the curve by value, so the limits applied here go into the variable but not into the
// caller's record.
void StoreManualCurve(VFanEntry& entry, FanDrive drive, FanCurve curve, uint32_t minDuty) {
  curve.temperatures[3] = std::min(curve.temperatures[3], MAX_MANUAL_TEMPERATURE);
  // With a minimum of 153, a duty of 100 is raised to 153 at this point, but becomes full speed at
  // point 3.
  curve.duties[1] = std::max(curve.duties[1], minDuty);
  // A last point too slow to turn the fan is stored as full speed, not as the minimum.
  curve.duties[3] = curve.duties[3] < minDuty ? FULL_DUTY : std::min(curve.duties[3], FULL_DUTY);
  for (size_t i = 1; i <= VFanEntry::MANUAL_POINTS; ++i) {
    entry.ManualPoint(i).temperature[IndexOf(drive)] = curve.temperatures[i];
    entry.ManualPoint(i).percent[IndexOf(drive)] = DutyToPercent(curve.duties[i]);
  }
}

}  // namespace

void LoadSaveFanConfig() {
  VFanVariable* settings = FindCachedVFan();
  VFanConfigVariable* config = FindCachedVFanConfig();
  BoardQueryProtocol* board = LocateBoardQuery();
  uint64_t unused = 0;
  // If a variable or the board's answer is missing, both tables stay as they are and no protocol
  // is installed.
  if (!settings || !config || !board || IsError(board->Probe(board, &unused))) return;

  const uint8_t offset = QueryBoardByte(BOARD_QUERY_CPU_TEMPERATURE_OFFSET).value_or(0);
  if (FanProfile{settings->fans[STORED_CPU].profile} < FanProfile::Manual) ShiftCpuCurves(*config, offset);

  uint8_t calibration[CALIBRATION_SIZE];
  size_t calibrated = 0;
  // The buffer is not initialized, so a failed read has to leave a size of 0 to keep LoadMinDuty
  // away from it.
  if (IsError(ReadNvram(u"FanCalibrateData", FanCalibrationGuid, calibration, &calibrated))) calibrated = 0;
  const auto detected = ReadNvramValue<DetectedFans>(u"SetupHWMFeatures", SetupVariableGuid).value_or(DetectedFans{});

  for (const FanHeader& fan : FAN_HEADERS) {
    VFanEntry& entry = settings->fans[fan.stored];
    const FanDrive inUse = DriveInUse(fan, entry.mode, detected);
    // Has to run before LoadRecords, which copies the minimum duty into the manual curve. The live
    // record is copied last, when the default one is complete.
    LoadMinDuty(fan, entry.mode, inUse, {calibration, calibrated});
    LoadRecords(fan, entry, *config);
    LiveRecord(fan) = DefaultRecord(fan, inUse);
  }

  // A driver that waits for the protocol learns of each reload by the new handle.
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &FAN_SETUP_TABLE);
}

const FanRecord& LiveFanRecord(FanId id) {
  // Static, because the function returns a reference; an unknown id gets this empty record.
  static constexpr FanRecord NO_FAN = {};
  const FanHeader* fan = FindHeader(id);
  return fan ? LiveRecord(*fan) : NO_FAN;
}

void SetFanProfile(FanId id, FanProfile profile, const FanCurve* manual, FanDrive drive, bool stop) {
  const FanHeader* fan = FindHeader(id);
  VFanVariable* settings = FindCachedVFan();
  if (!fan || !settings) return;
  VFanEntry& entry = settings->fans[fan->stored];
  FanRecord& live = LiveRecord(*fan);
  FanRecord& record = DefaultRecord(*fan, drive);
  const bool isDc = drive == FanDrive::Dc;

  live.profile = profile;
  // The mode holds the drive type, unless full speed takes its place in the next step.
  entry.mode = isDc ? FanControlMode::Dc : FanControlMode::Pwm;
  if (profile == FanProfile::FullSpeed) entry.mode = FanControlMode::FullSpeed;
  if (profile < FanProfile::FullSpeed) entry.profile = static_cast<uint8_t>(profile);
  if (profile == FanProfile::Manual) {
    if (isDc && id != FAN_CPU) entry.stopEnabled = live.stopEnabled = stop;
    // Without a new curve the one already in the record for this drive type is applied and stored
    // again.
    if (manual) record.manual = *manual;
    live.manual = record.manual;
    StoreManualCurve(entry, drive, record.manual, live.minDuty);
  }

  // The stop request counts only for DC, so a PWM fan is programmed without it even if the caller
  // asks.
  if (fan->controller == Controller::Monitor) return ApplyHwmFanProfile(fan->output, record, profile, isDc && stop);
  ApplySioFanProfile(record, profile, isDc && stop, drive, fan->output);
}

void SetFanType(FanId id, FanDrive drive) {
  const FanHeader* fan = FindHeader(id);
  if (!fan) return;
  if (fan->controller == Controller::Monitor) {
    SetHeaderDriveMode(fan->drivePin, drive);
  } else {
    SioSetDriveMode(fan->output, drive);
  }
  // Replaces the whole live record, so profile, curves and minimum duty change with the drive
  // type. The stored variable is not touched; SetFanProfile is what writes the mode there.
  LiveRecord(*fan) = DefaultRecord(*fan, drive);
}
