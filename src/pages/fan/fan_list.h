// The fans that the V-Fan Control page offers, in its order.
#pragma once

#include "platform/uefi/fan_setup_data.h"
#include "strings/fan.h"

// A profile can be given to several fans of a group at once.
enum class FanGroup { None, Chassis, Extension };

struct FanListEntry {
  FanId id;
  uint16_t nameId;
  FanGroup group = FanGroup::None;
  uint16_t nameInGroupId = 0;
};

inline constexpr FanListEntry FAN_LIST[] = {
    {FAN_CPU, STR_FAN_NAME_CPU},
    {FAN_CHASSIS_1, STR_FAN_NAME_CHASSIS_1, FanGroup::Chassis, STR_GROUP_CHASSIS_1},
    {FAN_CHASSIS_2, STR_FAN_NAME_CHASSIS_2, FanGroup::Chassis, STR_GROUP_CHASSIS_2},
    {FAN_CHASSIS_3, STR_FAN_NAME_CHASSIS_3, FanGroup::Chassis, STR_GROUP_CHASSIS_3},
    {FAN_PUMP, STR_FAN_NAME_PUMP},
    {FAN_EXTENSION_1, STR_FAN_NAME_EXTENSION_1, FanGroup::Extension, STR_GROUP_EXTENSION_1},
    {FAN_EXTENSION_2, STR_FAN_NAME_EXTENSION_2, FanGroup::Extension, STR_GROUP_EXTENSION_2},
    {FAN_EXTENSION_3, STR_FAN_NAME_EXTENSION_3, FanGroup::Extension, STR_GROUP_EXTENSION_3},
    {FAN_HIGH_AMP, STR_FAN_NAME_HIGH_AMP, FanGroup::Chassis, STR_GROUP_HIGH_AMP},
};
