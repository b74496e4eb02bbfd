// The stored form of the fans' settings. An array of two is indexed by FanDrive.
#pragma once

#include <cstddef>

#include "pages/cached_settings.h"
#include "platform/uefi/fan_setup_data.h"

constexpr size_t FAN_COUNT = 9;
constexpr size_t MONITOR_FAN_COUNT = 6;

// The order of the fans in both variables.
enum StoredFan : size_t {
  STORED_CPU,
  STORED_CHASSIS_1,
  STORED_CHASSIS_2,
  STORED_CHASSIS_3,
  STORED_PUMP,
  STORED_HIGH_AMP,
  STORED_EXTENSION_1,
  STORED_EXTENSION_2,
  STORED_EXTENSION_3,
};

enum class FanControlMode : uint8_t { FullSpeed, Detect, Dc, Pwm };

struct VFanEntry {
  static constexpr size_t MANUAL_POINTS = 3;
  struct Point {
    uint8_t temperature[2];
    uint8_t percent[2];
  };

  FanControlMode mode;
  uint8_t profile;
  uint8_t reserved1[6];
  uint8_t lowSpeedLimit;  // hundreds of RPM, less one; 0 for none
  Point hottestFirst[MANUAL_POINTS];
  uint8_t stopEnabled;
  uint8_t reserved2[2];

  // By its number on the manual curve, 1 to 3.
  Point& ManualPoint(size_t number) { return hottestFirst[MANUAL_POINTS - number]; }
};
static_assert(sizeof(VFanEntry) == 24 && offsetof(VFanEntry, hottestFirst) == 9 &&
              offsetof(VFanEntry, stopEnabled) == 21);

struct VFanVariable {
  VFanEntry fans[FAN_COUNT];
};

struct VFanConfigVariable {
  struct Curve {
    uint8_t temperatures[FAN_CURVE_POINTS];
    uint8_t duties[FAN_CURVE_POINTS - 1];  // the last point is at full duty
  };

  Curve standard[FAN_COUNT][2];  // those of the extension fans are not used
  uint8_t turboOffsets[2][FAN_CURVE_POINTS];
  uint8_t silentOffsets[2][FAN_CURVE_POINTS];
};
static_assert(sizeof(VFanConfigVariable) == 182 && offsetof(VFanConfigVariable, turboOffsets) == 162);

// In the variable cache; null when the board has none.
inline VFanVariable* FindCachedVFan() {
  return reinterpret_cast<VFanVariable*>(FindCachedSettings(u"VFan", sizeof(VFanVariable)).data());
}
inline VFanConfigVariable* FindCachedVFanConfig() {
  return reinterpret_cast<VFanConfigVariable*>(FindCachedSettings(u"VFanConfig", sizeof(VFanConfigVariable)).data());
}
