#include "board/forms/monitor_readings.h"

#include <algorithm>

#include "board/forms/setup_forms.h"
#include "board/system/sensors.h"
#include "engine/support/print.h"
#include "forms/setup.h"

namespace board {
namespace {

using namespace setup_forms;

std::u16string Degrees(int32_t tenths) { return Format(u"%d°C / %d°F", tenths / 10, (tenths / 10 * 9 + 162) / 5); }
std::u16string Speed(int32_t rpm) { return Format(u"%d RPM", rpm); }
std::u16string Volts(int32_t millivolts) { return Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000); }

struct Reading {
  EFI_QUESTION_ID question;
  EFI_STRING_ID text;
  SensorCode sensor;
  std::u16string (*format)(int32_t);
};
constexpr Reading READINGS[] = {
    {CPU_TEMPERATURE, CPU_TEMPERATURE_TEXT, SENSOR_CPU_TEMPERATURE, Degrees},
    {BOARD_TEMPERATURE, BOARD_TEMPERATURE_TEXT, SENSOR_BOARD_TEMPERATURE, Degrees},
    {CPU_FAN_SPEED, CPU_FAN_SPEED_TEXT, SENSOR_CPU_FAN, Speed},
    {CHASSIS_1_SPEED, CHASSIS_1_SPEED_TEXT, SENSOR_CHASSIS_FAN_1, Speed},
    {CHASSIS_2_SPEED, CHASSIS_2_SPEED_TEXT, SENSOR_CHASSIS_FAN_2, Speed},
    {CHASSIS_3_SPEED, CHASSIS_3_SPEED_TEXT, SENSOR_CHASSIS_FAN_3, Speed},
    {PUMP_SPEED, PUMP_SPEED_TEXT, SENSOR_PUMP_HEADER, Speed},
    {CORE_RAIL, CORE_RAIL_TEXT, SENSOR_CORE_VOLTAGE, Volts},
    {RAIL_3V3, RAIL_3V3_TEXT, SENSOR_3V3_RAIL, Volts},
    {RAIL_5V, RAIL_5V_TEXT, SENSOR_5V_RAIL, Volts},
    {RAIL_12V, RAIL_12V_TEXT, SENSOR_12V_RAIL, Volts},
};

}  // namespace

EFI_STATUS OnMonitorQuestion(const FormPackage::Call& call) {
  const Reading* reading = std::ranges::find(READINGS, call.question, &Reading::question);
  if (reading == std::end(READINGS)) return EFI_UNSUPPORTED;
  if (const auto value = ReadSensor(reading->sensor)) SetFormText(reading->text, reading->format(*value));
  return call.action == EFI_BROWSER_ACTION_CHANGING || call.action == EFI_BROWSER_ACTION_CHANGED ? EFI_SUCCESS
                                                                                                 : EFI_UNSUPPORTED;
}

}  // namespace board
