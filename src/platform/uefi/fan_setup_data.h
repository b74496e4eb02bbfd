// The live settings of every fan header, as setup publishes them to other drivers.
#pragma once

#include <array>
#include <cstddef>

#include "platform/uefi/base.h"

enum FanId : uint32_t {
  FAN_CPU = 14,
  FAN_CHASSIS_1 = 15,
  FAN_CHASSIS_2 = 16,
  FAN_CHASSIS_3 = 17,
  FAN_PUMP = 18,
  FAN_EXTENSION_1 = 20,
  FAN_EXTENSION_2 = 21,
  FAN_EXTENSION_3 = 22,
  FAN_HIGH_AMP = 32,
};

enum class FanProfile : uint32_t { Standard, Silent, Turbo, Manual, FullSpeed };
enum class FanDrive : uint32_t { Pwm, Dc };

constexpr size_t FAN_CURVE_POINTS = 5;
constexpr uint32_t FULL_DUTY = 255;

// Both round to the nearest.
constexpr uint32_t PercentToDuty(uint32_t percent) { return (percent * FULL_DUTY + 50) / 100; }
constexpr uint32_t DutyToPercent(uint32_t duty) { return (duty * 200 + FULL_DUTY) / (2 * FULL_DUTY); }

struct FanCurve {
  std::array<uint32_t, FAN_CURVE_POINTS> temperatures;  // degrees Celsius
  std::array<uint32_t, FAN_CURVE_POINTS> duties;        // 0 to FULL_DUTY

  bool operator==(const FanCurve&) const = default;
};

struct FanRecord {
  FanId id;
  FanProfile profile;
  FanDrive drive;
  bool stopSupported;
  bool stopEnabled;
  uint16_t reserved;
  // Not in the order of the profiles' numbers: other drivers know these offsets.
  FanCurve standard;
  FanCurve turbo;
  FanCurve silent;
  FanCurve fullSpeed;
  FanCurve manual;
  uint32_t minTemperature;
  uint32_t minDuty;

  constexpr const FanCurve& CurveOf(FanProfile wanted) const {
    switch (wanted) {
      case FanProfile::Silent: return silent;
      case FanProfile::Turbo: return turbo;
      case FanProfile::Manual: return manual;
      case FanProfile::FullSpeed: return fullSpeed;
      default: return standard;
    }
  }
};
static_assert(sizeof(FanRecord) == 224 && offsetof(FanRecord, stopSupported) == 12 &&
              offsetof(FanRecord, standard) == 16 && offsetof(FanRecord, turbo) == 56 &&
              offsetof(FanRecord, silent) == 96 && offsetof(FanRecord, manual) == 176 &&
              offsetof(FanRecord, minDuty) == 220);

struct FanSetupDataProtocol {
  static constexpr EFI_GUID GUID = Guid("668A01C6-3A88-4C0A-9152-A1B83FB84196");

  // By fan id - FAN_CPU. The slot of an id that names no fan is zero.
  FanRecord fans[FAN_HIGH_AMP - FAN_CPU + 1];
};
static_assert(sizeof(FanSetupDataProtocol) == 19 * 224);
