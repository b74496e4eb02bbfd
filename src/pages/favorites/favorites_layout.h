// Where things are on the favourites page, and how they look.
#pragma once

#include "gui/containers/page_container/page_container.h"
#include "pages/theme.h"
#include "pictures/advanced.h"
#include "pictures/favorites.h"

namespace favorites {

constexpr int EDGE = 16;
constexpr int PADDING = theme::GRID;
constexpr int TITLE_TOP = 20;
constexpr int BODY_TOP = 72;
constexpr int BODY_HEIGHT = 632;
constexpr int BAR_TOP = BODY_TOP + BODY_HEIGHT + 12;
constexpr int BAR_BUTTON_WIDTH = 184;

constexpr Box PAGES_AREA = {EDGE, BODY_TOP, 152, BODY_HEIGHT};
constexpr Box TREE_AREA = {PAGES_AREA.x + PAGES_AREA.width + 2, BODY_TOP, 438, BODY_HEIGHT};
constexpr Box LIST_AREA = {TREE_AREA.x + TREE_AREA.width + EDGE, BODY_TOP, 384, 456};
constexpr Box HELP_AREA = {LIST_AREA.x, BODY_TOP + LIST_AREA.height + PADDING, LIST_AREA.width,
                           BODY_HEIGHT - LIST_AREA.height - PADDING};
constexpr Box HELP_TEXT_BOX = {HELP_AREA.x + 48, HELP_AREA.y + 4, HELP_AREA.width - 60, HELP_AREA.height - 8};

constexpr Box TREE_BOX = {PADDING, 2 * PADDING, TREE_AREA.width - PADDING, BODY_HEIGHT - 3 * PADDING};
constexpr Box PAGE_BUTTON_BOX = {PADDING, 0, PAGES_AREA.width - 2 * PADDING, theme::ROW_HEIGHT};
// It leaves room for the list's scroll bar.
constexpr Box FAVORITE_BOX = {PADDING, 0, LIST_AREA.width - 3 * PADDING, theme::ROW_HEIGHT};

// The part of a panel that its list scrolls in.
constexpr Box Padded(const Box& area) { return {area.x, area.y + PADDING, area.width, area.height - 2 * PADDING}; }
constexpr Box InBar(int x, int width) { return {x, BAR_TOP, width, theme::BUTTON_HEIGHT}; }
constexpr Box FromRight(int place) { return InBar(DESIGN_WIDTH - EDGE - place * BAR_BUTTON_WIDTH, BAR_BUTTON_WIDTH); }

constexpr Box PAGE_UP_BOX = Square(TREE_AREA.x + 4, BAR_TOP + 4, 32);
constexpr Box PAGE_DOWN_BOX = Square(TREE_AREA.x + 44, BAR_TOP + 4, 32);
constexpr Box TOGGLE_BOX = InBar(TREE_AREA.x + 80, 192);

inline constexpr auto ROOT_STYLE = Extend(theme::PAGE_GROUND, {{ATTR_NAVIGATION_MODE, NAVIGATION_WRAP}});
inline constexpr auto TREE_STYLE = Extend(theme::VERTICAL_LIST, {{ATTR_LIST_SPACING, theme::GRID}});
inline constexpr AttributeRecord HELP_ICON[] = {{ATTR_IMAGE_ID, PICTURE_HELP_INFO}};
inline constexpr auto HELP_STYLE = Extend(theme::CAPTION, {{ATTR_TEXT_COLOR, theme::NORMAL_TEXT}});

inline constexpr auto PAGE_BUTTON = Extend(theme::FLAT_BUTTON, {{ATTR_TEXT_ALIGN, ALIGN_START}, {ATTR_LABEL_X, 12}});
inline constexpr auto BAR_BUTTON = Extend(theme::SECONDARY_BUTTON, {{ATTR_FONT_SIZE, theme::FONT_SMALL}});

template <uint16_t ICON>
inline constexpr auto TREE_BUTTON = Extend(theme::FLAT_BUTTON, {{ATTR_FONT_SIZE, theme::FONT_SMALL},
                                                                {ATTR_TEXT_ALIGN, ALIGN_START},
                                                                {ATTR_ICON_PLACEMENT, ICON_BEFORE_TEXT},
                                                                {ATTR_ICON_SIZE, 32},
                                                                {ATTR_ICON_ID, ICON},
                                                                {ATTR_ICON_ID_FOCUSED, ICON},
                                                                {ATTR_ICON_ID_HOVER, ICON},
                                                                {ATTR_ICON_ID_HOVER_FOCUSED, ICON}});

inline constexpr auto FAVORITE = Extend(theme::CONTROL, {{ATTR_TEXT_ALIGN, ALIGN_START},
                                                         {ATTR_TEXT_VALIGN, ALIGN_CENTER},
                                                         {ATTR_LABEL_X, 12},
                                                         {ATTR_BACKGROUND, theme::PANEL},
                                                         {ATTR_BACKGROUND_FOCUSED, theme::ACCENT_WASH},
                                                         {ATTR_BACKGROUND_HOVER, theme::RAISED},
                                                         {ATTR_BACKGROUND_HOVER_FOCUSED, theme::ACCENT_WASH},
                                                         {ATTR_INDICATOR_IMAGE_ID, PICTURE_FIELD_REMOVE},
                                                         {ATTR_INDICATOR_IMAGE_ID_HOVER, PICTURE_FIELD_REMOVE_HOVER}});

}  // namespace favorites
