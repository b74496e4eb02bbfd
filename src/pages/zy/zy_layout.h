// Where the panels of the ZY Mode page are, and what they have in common.
#pragma once

#include "gui/containers/page_container/page_container.h"
#include "pages/theme.h"

namespace zy {

constexpr Box INFORMATION_BOX = {16, 112, 312, 144};
constexpr Box TEMPERATURE_BOX = {336, 112, 200, 144};
constexpr Box SENSORS_BOX = {544, 112, 168, 144};
constexpr Box DRAM_BOX = {16, 264, 312, 192};
constexpr Box STORAGE_BOX = {336, 264, 376, 192};
constexpr Box FANS_BOX = {16, 464, 428, 248};
constexpr Box FAN_CHART_BOX = {452, 464, 260, 248};
constexpr Box TUNING_BOX = {720, 112, 288, 228};
constexpr Box BOOT_BOX = {720, 348, 288, 311};
// Over the tuning panel as well.
constexpr Box EXPANDED_BOOT_BOX = {720, 112, 288, 547};
constexpr Box BOOT_MENU_BOX = {717, 664, 294, 51};
// Over the foot of the boot panel, and the whole of the button below it.
constexpr Box FAQ_PANEL_BOX = {BOOT_MENU_BOX.x, 496, BOOT_MENU_BOX.width, BOOT_MENU_BOX.y + BOOT_MENU_BOX.height - 496};

constexpr int PADDING = 12;
constexpr int TITLE_HEIGHT = 40;

// Across a panel, inside its padding.
constexpr Box Line(const Box& panel, int y, int height) { return {PADDING, y, panel.width - 2 * PADDING, height}; }
constexpr Box TitleOf(const Box& panel) { return Line(panel, 0, TITLE_HEIGHT); }

inline constexpr auto PANEL = Extend(theme::PANEL_GROUND, {{ATTR_NAVIGATION_MODE, NAVIGATION_TRANSPARENT}});
inline constexpr auto PANEL_TITLE = Extend(theme::TEXT, {{ATTR_TEXT_COLOR, theme::ACCENT_TEXT}});
// A long name ends with the words that fit rather than run into the row below.
inline constexpr auto DETAIL = Extend(theme::TEXT, {{ATTR_FONT_SIZE, theme::FONT_SMALL}, {ATTR_ONE_LINE, true}});
inline constexpr auto NOTE = Extend(theme::CAPTION, {{ATTR_FONT_SIZE, 13}});
inline constexpr auto SMALL_BUTTON = Extend(theme::SECONDARY_BUTTON, {{ATTR_FONT_SIZE, theme::FONT_SMALL}});

}  // namespace zy
