// Where things are on the V-Fan Control page.
#pragma once

#include <iterator>

#include "pages/fan/fan_list.h"
#include "pages/menu/menu_node.h"

namespace fan_page {

constexpr NodeId PROFILE_COUNT = 5;

// Serves both as names for the templates and as bases for computed ids. DECORATION is shared by
// many nodes, so it cannot be used to look one up.
enum : NodeId {
  ROOT = 1,
  DECORATION,
  OPTIMIZE_ALL,
  FAN_BUTTONS,
  FAN_NAME,
  DRIVE_SWITCH,
  ACTIVE_FRAME,
  CURVE_HINT,
  SLIDER,
  FAN_OFF_TOGGLE,
  FAN_OFF_TEXT,
  BUTTON_ROW,
  UNDO,
  APPLY_ALL,
  APPLY,
  EXIT,
  // From here on each name opens a range: profile buttons from 17, knobs from 22, fan buttons from
  // 27 and editors from 36 to 44. A new range must start past the end of the last.
  FIRST_PROFILE_BUTTON,
  FIRST_PROFILE_KNOB = FIRST_PROFILE_BUTTON + PROFILE_COUNT,
  FIRST_FAN_BUTTON = FIRST_PROFILE_KNOB + PROFILE_COUNT,
  FIRST_EDITOR = FIRST_FAN_BUTTON + std::size(FAN_LIST),
};

// From left to right.
constexpr FanProfile PROFILES[PROFILE_COUNT] = {FanProfile::Standard, FanProfile::Silent, FanProfile::Turbo,
                                                FanProfile::FullSpeed, FanProfile::Manual};

constexpr NodeId ProfileButtonId(FanProfile profile) { return FIRST_PROFILE_BUTTON + static_cast<NodeId>(profile); }
constexpr NodeId ProfileKnobId(FanProfile profile) { return FIRST_PROFILE_KNOB + static_cast<NodeId>(profile); }
// The argument must be an element of FAN_LIST itself, because its address gives the index; a copy
// would yield a meaningless id.
constexpr NodeId FanButtonId(const FanListEntry& fan) {
  return FIRST_FAN_BUTTON + static_cast<NodeId>(&fan - FAN_LIST);
}
constexpr NodeId EditorId(const FanListEntry& fan) { return FIRST_EDITOR + static_cast<NodeId>(&fan - FAN_LIST); }

// Without handlers or conditions.
std::unique_ptr<MenuNode> BuildTree();

}  // namespace fan_page
