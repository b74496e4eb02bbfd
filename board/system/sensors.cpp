#include "board/system/sensors.h"

#include <algorithm>
#include <vector>

#include "board/chips/fan_controllers.h"
#include "platform/firmware.h"

namespace board {
namespace {

struct Fan {
  SensorCode code;
  uint8_t (*duty)(uint8_t output, int temperature);
  uint8_t output;
  int32_t topSpeed;
};
// The other headers have nothing plugged in.
constexpr Fan FANS[] = {
    {SENSOR_CPU_FAN, MonitorDuty, 1, 2200},           {SENSOR_CPU_OPTIONAL_FAN, MonitorDuty, 1, 2100},
    {SENSOR_CHASSIS_FAN_1, MonitorDuty, 2, 1500},     {SENSOR_CHASSIS_FAN_2, MonitorDuty, 3, 1450},
    {SENSOR_CHASSIS_FAN_3, MonitorDuty, 4, 1800},     {SENSOR_HIGH_AMP_FAN, MonitorDuty, 5, 3000},
    {SENSOR_PUMP_HEADER, MonitorDuty, 6, 4200},       {SENSOR_EXTENSION_FAN_1, ExtensionDuty, 0, 1600},
    {SENSOR_EXTENSION_FAN_2, ExtensionDuty, 1, 1550},
};

struct ForcedSensor {
  SensorCode code;
  int32_t value;
};

std::vector<ForcedSensor> forced;
SupplyVoltages supply;
uint32_t temperatureReadings;

// The processor warms and cools by a few degrees as it is watched.
int32_t CpuTemperature() {
  constexpr int32_t COOLEST = 420, STEP = 5, PERIOD = 16;
  const int32_t phase = temperatureReadings % PERIOD;
  return COOLEST + STEP * std::min(phase, PERIOD - phase);
}

EFI_STATUS EFIAPI Answer(SensorCode code, int32_t* value) {
  const auto reading = ReadSensor(code);
  if (!reading) return EFI_NOT_FOUND;
  if (code == SENSOR_CPU_TEMPERATURE) ++temperatureReadings;
  *value = *reading;
  return EFI_SUCCESS;
}
SensorQueryProtocol sensorQuery = {Answer, Answer, Answer};

template <uint32_t (*MEASURE)()>
void InstallRail(EFI_HANDLE& handle, const EFI_GUID& rail) {
  struct Meter {
    static EFI_STATUS EFIAPI Read(uint32_t* millivolts) {
      *millivolts = MEASURE();
      return EFI_SUCCESS;
    }
  };
  InstallProtocol(handle, new VoltageReadingProtocol{Meter::Read}, rail);
}

uint32_t CoreRail() { return supply.core; }
uint32_t SocRail() { return supply.soc; }
uint32_t DramRail() { return supply.dram; }

}  // namespace

void InstallSensors(const SupplyVoltages& voltages) {
  supply = voltages;
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &sensorQuery);
  InstallRail<CoreRail>(handle, CoreVoltageGuid);
  InstallRail<SocRail>(handle, SocVoltageGuid);
  InstallRail<DramRail>(handle, DramVoltageGuid);
}

std::optional<int32_t> ReadSensor(SensorCode code) {
  if (const auto held = std::ranges::find(forced, code, &ForcedSensor::code); held != forced.end()) return held->value;
  if (const Fan* fan = std::ranges::find(FANS, code, &Fan::code); fan != std::end(FANS)) {
    return fan->topSpeed * fan->duty(fan->output, *ReadSensor(SENSOR_CPU_TEMPERATURE) / 10) / UINT8_MAX;
  }
  switch (code) {
    case SENSOR_CPU_TEMPERATURE: return CpuTemperature();
    case SENSOR_BOARD_TEMPERATURE: return 315;
    case SENSOR_CORE_VOLTAGE: return supply.core;
    case SENSOR_3V3_RAIL: return 3328;
    case SENSOR_5V_RAIL: return 5040;
    case SENSOR_12V_RAIL: return 12096;
    default: return std::nullopt;
  }
}

void ForceSensor(SensorCode code, int32_t value) { forced.insert(forced.begin(), {code, value}); }

}  // namespace board
