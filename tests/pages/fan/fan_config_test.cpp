/*
 * Checks how fan settings travel between the stored VFan bytes, the live fan records and the
 * registers of the virtual board. LoadSaveFanConfig() builds the records from the variables;
 * SetFanProfile() and SetFanType() go the other way and program the chips, and the profile is
 * stored as well. The tests therefore compare up to three places after a step: record, registers
 * and stored bytes. The fixture loads the driver and prepares the board information first, without
 * showing a page.
 */
#include "pages/fan/fan_config.h"

#include "board/chips/chip_bus.h"
#include "board/chips/fan_controllers.h"
#include "board/system/sensors.h"
#include "pages/board_info_rig.h"
#include "pages/cached_settings.h"
#include "pages/fan/fan_curve.h"
#include "platform/firmware.h"
#include "platform/uefi/board_query.h"
#include "platform/uefi/fan_controllers.h"

namespace {

using sandbox::Bytes;
using Values = std::array<uint32_t, FAN_CURVE_POINTS>;

class FanConfig : public testing::Test {
 protected:
  void SetUp() override { StartBoardInfo(machine); }

  // Each fan has 24 bytes here: the processor's start at 0, chassis 1 at 24, chassis 2 at 48,
  // chassis 3 at 72, the pump at 96, the high-amp fan at 120 and extension 3 at 192. Byte 0 is the
  // profile, byte 1 the drive and byte 21 the stop flag. Writing through the span changes what the
  // next load reads.
  static MutableByteSpan VFan() { return FindCachedSettings(u"VFan"); }
  static Bytes Stored(size_t first, size_t count) { return {&VFan()[first], &VFan()[first] + count}; }
  static Bytes Monitor(uint8_t bank, uint8_t first, size_t count) {
    return {&board::MonitorRegister(bank, first), &board::MonitorRegister(bank, first) + count};
  }

  sandbox::Machine machine;
};

TEST(FanCurves, ManualTemperaturesAreSpacedAndCapped) {
  Values temperatures = {0, 30, 32, 90, 75};
  // 0 rises to the minimum of 20, 90 falls to the cap of 75, and 30 drops to 27 to stay 5 below
  // the 32 after it.
  NormalizeManualTemps(temperatures, 20);
  EXPECT_EQ(temperatures, (Values{20, 27, 32, 75, 75}));
}

TEST_F(FanConfig, LoadsEachFansRecordFromTheVariables) {
  // Percentages that become duties of 255: 30 gives the processor 77, 50 gives chassis 3 128 and
  // 40 gives extension 1 102. Extension 3 lies past the end and gets 20 percent, 51.
  machine.Nvram().Set(u"FanCalibrateData", Guid("948343AC-A700-4FAB-91C1-AC27C16A0CC3"), Bytes{30, 0, 0, 50, 40});
  VFan()[24] = 0;
  VFan()[72 + 21] = 1;
  board::ExtensionRegister(0, 0x80) = 0x50;
  LoadSaveFanConfig();

  const FanRecord& cpu = LiveFanRecord(FAN_CPU);
  EXPECT_EQ(cpu.drive, FanDrive::Pwm);
  EXPECT_EQ(cpu.turbo.temperatures, (Values{20, 55, 60, 60, 100}));
  EXPECT_EQ(cpu.silent.temperatures, (Values{20, 70, 75, 75, 100}));
  EXPECT_EQ(cpu.manual, (FanCurve{{20, 25, 45, 70, 75}, {77, 51, 153, 255, 255}}));
  EXPECT_EQ(LiveFanRecord(FAN_CHASSIS_1).profile, FanProfile::FullSpeed);

  const FanRecord& detectedAsDc = LiveFanRecord(FAN_CHASSIS_3);
  EXPECT_EQ(detectedAsDc.drive, FanDrive::Dc);
  EXPECT_TRUE(detectedAsDc.stopSupported && detectedAsDc.stopEnabled);
  EXPECT_EQ(detectedAsDc.manual.duties, (Values{128, 153, 204, 255, 255}));

  EXPECT_EQ(LiveFanRecord(FAN_EXTENSION_1).minDuty, 102u);
  EXPECT_EQ(LiveFanRecord(FAN_EXTENSION_2).drive, FanDrive::Dc);
  EXPECT_EQ(LiveFanRecord(FAN_EXTENSION_3).minDuty, 51u) << "the calibration ends before its byte";
  EXPECT_EQ(LocateProtocol<FanSetupDataProtocol>()->fans[18].id, FAN_HIGH_AMP);
}

TEST_F(FanConfig, TheTemperatureOffsetShiftsOnlyThePresetCurves) {
  struct Offset {
    // A static member, because the protocol's field takes a plain function pointer.
    static EFI_STATUS EFIAPI Query(BoardQueryProtocol*, uint32_t, uint8_t* answer) {
      *answer = 10;
      return EFI_SUCCESS;
    }
  };
  LocateProtocol<BoardQueryProtocol>()->Query = Offset::Query;
  // The query answers 10 in both loads, but it counts only while this byte is 3: the second
  // temperature is then 55 + 10 = 65, and 55 again once the byte is 2.
  VFan()[1] = 3;
  LoadSaveFanConfig();
  EXPECT_EQ(LiveFanRecord(FAN_CPU).standard.temperatures[1], 65u);
  VFan()[1] = 2;
  LoadSaveFanConfig();
  EXPECT_EQ(LiveFanRecord(FAN_CPU).standard.temperatures, (Values{20, 55, 60, 70, 100}));
}

TEST_F(FanConfig, PresetsReachTheMonitorsRegistersAndTheFansSpeed) {
  // Holds the temperature still, so that the two speeds read differ by the curve alone.
  board::ForceSensor(SENSOR_CPU_TEMPERATURE, 500);
  const int32_t standardSpeed = *board::ReadSensor(SENSOR_CPU_FAN);
  // Bit 7 of this register is not part of the slope and must outlive the write, hence 0x80 | 29
  // below.
  board::MonitorRegister(0, 0x64) = 0x80;
  SetFanProfile(FAN_CPU, FanProfile::Turbo, nullptr, FanDrive::Pwm, false);
  EXPECT_EQ(Monitor(0, 0x60, 6), (Bytes{0x80, 20, 60, 51, 0x80 | 29, 0}));
  EXPECT_EQ(Monitor(2, 0x10, 2), (Bytes{55, 0x80 | 123}));
  EXPECT_EQ(board::MonitorRegister(0, 0x15), 0x80);
  EXPECT_EQ(Stored(0, 2), (Bytes{3, 2}));
  EXPECT_GT(*board::ReadSensor(SENSOR_CPU_FAN), standardSpeed);

  SetFanProfile(FAN_PUMP, FanProfile::Silent, nullptr, FanDrive::Dc, false);
  EXPECT_EQ(Monitor(0, 0xA8, 5), (Bytes{0x80, 30, 75, 153, 18}));
  EXPECT_EQ(board::MonitorRegister(2, 0x61), 0);
  EXPECT_EQ(board::MonitorRegister(0, 0x92), 0x80);
  EXPECT_EQ(Stored(96, 2), (Bytes{2, 1}));

  SetFanProfile(FAN_CPU, FanProfile::FullSpeed, nullptr, FanDrive::Pwm, false);
  EXPECT_EQ(Stored(0, 2), (Bytes{0, 2}));
  EXPECT_EQ(board::ReadSensor(SENSOR_CPU_FAN), 2200);
}

TEST_F(FanConfig, AManualCurveIsProgrammedAsDrawnAndStoredWithinLimits) {
  SetFanType(FAN_HIGH_AMP, FanDrive::Dc);
  const FanCurve curve = {{20, 30, 50, 80, 75}, {153, 100, 200, 120, 255}};
  SetFanProfile(FAN_HIGH_AMP, FanProfile::Manual, &curve, FanDrive::Dc, true);
  // Slopes are in eighths of a duty step per degree: from 30 to 50 degrees the duty goes from 100
  // to 200, so 100 * 8 / 20 = 40. The fall from 200 to 120 after it becomes a slope of 0.
  EXPECT_EQ(Monitor(0, 0xA0, 5), (Bytes{30, 30, 80, 100, 40}));
  EXPECT_EQ(Monitor(2, 0x50, 2), (Bytes{50, 0x80}));
  // The stored form is stricter than the registers: 80 degrees is capped to 75, and duties are
  // percentages that may not fall, so the 100 of 255, or 39 percent, is kept as the 60 of the
  // point before.
  EXPECT_EQ(Stored(120 + 9, 13), (Bytes{70, 75, 100, 100, 45, 50, 60, 78, 25, 30, 20, 60, 1}));

  const FanCurve steep = {{20, 30, 35, 70, 75}, {51, 51, 255, 255, 255}};
  SetFanProfile(FAN_CPU, FanProfile::Manual, &steep, FanDrive::Dc, true);
  // 204 steps over 5 degrees would be a slope of 326, which is held at 0x7F.
  EXPECT_EQ(Monitor(0, 0x60, 5), (Bytes{0x80, 30, 70, 51, 0x7F})) << "the processor's fan never stops";
  EXPECT_EQ(board::MonitorRegister(2, 0x11), 0xFF);
  EXPECT_EQ(VFan()[21], 0);
}

TEST_F(FanConfig, ExtensionFansAndDrivePins) {
  const FanCurve curve = {{0, 30, 50, 70, 75}, {153, 160, 200, 250, 255}};
  SetFanProfile(FAN_EXTENSION_2, FanProfile::Manual, &curve, FanDrive::Dc, true);
  const uint8_t* points = &board::ExtensionRegister(1, 0x4A);
  // These registers hold the three middle points as pairs of temperature and duty; the first and
  // last point are not among them.
  EXPECT_EQ(Bytes(points, points + 6), (Bytes{30, 160, 50, 200, 70, 250}));
  EXPECT_EQ(board::ExtensionRegister(1, 0x80), 0x50);
  EXPECT_EQ(board::ExtensionRegister(1, 0x86), 0x02);
  EXPECT_EQ(board::ExtensionRegister(1, 0x69), 0x08);

  SetFanType(FAN_PUMP, FanDrive::Pwm);
  SetFanType(FAN_CHASSIS_1, FanDrive::Pwm);
  // Chassis 1 is switched there and back, so that clearing its bit is tested along with setting
  // it.
  SetFanType(FAN_CHASSIS_1, FanDrive::Dc);
  EXPECT_EQ(MmioRead32(0xFEC30000), 0x0Cu);
  EXPECT_EQ(MmioRead32(0xFEC30008), 0x04u);
  EXPECT_EQ(LiveFanRecord(FAN_CHASSIS_1).drive, FanDrive::Dc);
  SetFanType(FAN_HIGH_AMP, FanDrive::Pwm);
  EXPECT_EQ(MmioRead32(0xFED81654), 3u << 22);
  SetFanType(FAN_HIGH_AMP, FanDrive::Dc);
  EXPECT_EQ(MmioRead32(0xFED81654), 2u << 22);
}

TEST_F(FanConfig, WithoutControllersTheChoiceIsStillStored) {
  machine.UninstallAll(HwMonitorProtocol::GUID);
  machine.UninstallAll(SioAccessProtocol::GUID);
  LoadSaveFanConfig();
  const Bytes before = Stored(0, 216);
  // An id outside the known fans must leave the 216 bytes of the nine records as they were. The
  // two known fans after it are stored although no chip is there to program.
  SetFanProfile(FanId{19}, FanProfile::Turbo, nullptr, FanDrive::Pwm, false);
  EXPECT_EQ(Stored(0, 216), before);
  SetFanProfile(FAN_CHASSIS_2, FanProfile::Turbo, nullptr, FanDrive::Pwm, false);
  SetFanProfile(FAN_EXTENSION_3, FanProfile::Silent, nullptr, FanDrive::Dc, false);
  EXPECT_EQ(Stored(48, 2), (Bytes{3, 2}));
  EXPECT_EQ(Stored(192, 2), (Bytes{2, 1}));
}

}  // namespace
