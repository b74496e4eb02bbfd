// The sensors behind the summary's fan items, in the items' order.
#pragma once

#include "pages/fan/fan_variables.h"
#include "pages/system_info/board_info.h"
#include "platform/uefi/board_info.h"

struct FanSensor {
  SensorCode code;
  std::optional<StoredFan> limit = {};  // whose low-speed limit applies
};

inline constexpr FanSensor FAN_SENSOR_TABLE[FAN_SENSORS] = {
    {SENSOR_CPU_FAN, STORED_CPU},
    {SENSOR_CHASSIS_FAN_1, STORED_CHASSIS_1},
    {SENSOR_CHASSIS_FAN_2, STORED_CHASSIS_2},
    {SENSOR_CHASSIS_FAN_3, STORED_CHASSIS_3},
    {SENSOR_PUMP_HEADER},
    {SENSOR_CPU_OPTIONAL_FAN, STORED_CPU},
    {SENSOR_EXTENSION_FAN_1, STORED_EXTENSION_1},
    {SENSOR_EXTENSION_FAN_2, STORED_EXTENSION_2},
    {SENSOR_EXTENSION_FAN_3, STORED_EXTENSION_3},
    {SENSOR_ASSIST_FAN_1},
    {SENSOR_ASSIST_FAN_2},
    {SENSOR_ASSIST_FAN_3},
    {SENSOR_ASSIST_FAN_4},
    {SENSOR_ASSIST_FAN_5},
    {SENSOR_WATER_PUMP},
    {SENSOR_AIO_PUMP},
    {SENSOR_FLOW_1},
    {SENSOR_FLOW_2},
    {SENSOR_HIGH_AMP_FAN},
};
