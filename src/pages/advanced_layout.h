// Where things are on the Advanced Mode page, and how a form's rows look.
#pragma once

#include "pages/theme.h"
#include "pictures/advanced.h"

namespace advanced {

constexpr int EDGE = 16;
constexpr int TABS_TOP = 104;
constexpr int TAB_HEIGHT = 40;
constexpr int BODY_TOP = 160;
constexpr int BODY_BOTTOM = 712;
constexpr int FORM_WIDTH = 760;
constexpr int FORM_HEIGHT = 464;
constexpr int MONITOR_WIDTH = 216;

// A row leaves room for the list's scroll bar.
constexpr int ROW_LEFT = 12;
constexpr int ROW_WIDTH = FORM_WIDTH - 2 * ROW_LEFT;
constexpr Box ROW_BOX = {ROW_LEFT, 0, ROW_WIDTH};
constexpr int ROW_INDENT = 12;
constexpr int VALUE_WIDTH = 304;
constexpr int FULL_PROMPT_WIDTH = ROW_WIDTH - ROW_INDENT - 2;
constexpr int PROMPT_WIDTH = FULL_PROMPT_WIDTH - VALUE_WIDTH;
constexpr int TEXT_ROW_HEIGHT = 4 * theme::GRID;
constexpr int ARROW_WIDTH = 3 * theme::GRID;
constexpr int READING_WIDTH = 72;

inline constexpr AttributeRecord PLAIN_ROW[] = {{ATTR_AUTO_HEIGHT, true}, {ATTR_LAYOUT_START_X, ROW_INDENT}};
inline constexpr auto CONTROL_ROW =
    Extend(PLAIN_ROW, {{ATTR_BACKGROUND_FOCUSED, theme::ACCENT_WASH}, {ATTR_BACKGROUND_HOVER, theme::RAISED}});
// The arrow of a link lights up with the row, and so must follow the link when clicked.
inline constexpr auto LINK_ROW = Extend(CONTROL_ROW, {{ATTR_CLICK_TO_CONTROL, true}});

// These grow with a text that needs more lines than the row has room for.
inline constexpr auto PROMPT = Extend(theme::TEXT, {{ATTR_AUTO_HEIGHT, true}, {ATTR_MIN_HEIGHT, theme::ROW_HEIGHT}});
inline constexpr auto TEXT_PROMPT =
    Extend(PROMPT, {{ATTR_TEXT_COLOR, theme::MUTED_TEXT}, {ATTR_MIN_HEIGHT, TEXT_ROW_HEIGHT}});
// The margin comes out of the value's width, so that a long value stays clear of the scroll bar.
constexpr int TEXT_VALUE_MARGIN = 12;
inline constexpr auto TEXT_VALUE =
    Extend(PROMPT, {{ATTR_MIN_HEIGHT, TEXT_ROW_HEIGHT}, {ATTR_MARGIN_X, TEXT_VALUE_MARGIN}});
// A setting's value that cannot be changed, level with the setting's prompt.
inline constexpr auto PLAIN_VALUE = Extend(PROMPT, {{ATTR_MARGIN_X, TEXT_VALUE_MARGIN}});
inline constexpr auto SUBTITLE =
    Extend(PROMPT, {{ATTR_TEXT_COLOR, theme::ACCENT_TEXT}, {ATTR_MIN_HEIGHT, TEXT_ROW_HEIGHT}});

inline constexpr auto LINK = Extend(
    theme::CONTROL, {{ATTR_TEXT_ALIGN, ALIGN_START}, {ATTR_TEXT_VALIGN, ALIGN_CENTER}, {ATTR_LABEL_WRAPS, true}});
inline constexpr auto BACK_LINK = Extend(LINK, {{ATTR_TEXT_COLOR, theme::MUTED_TEXT}});
inline constexpr AttributeRecord LINK_ARROW[] = {{ATTR_IMAGE_ID, PICTURE_ROW_LINK}};
inline constexpr AttributeRecord BACK_ARROW[] = {{ATTR_IMAGE_ID, PICTURE_ROW_BACK}};
inline constexpr AttributeRecord SEPARATOR[] = {{ATTR_TEXT_COLOR, theme::LINE}};

// Its picture has no margin of its own, unlike the frames above and below it.
inline constexpr auto SWITCH = Extend(theme::SWITCH, {{ATTR_MARGIN_X, 3}, {ATTR_MARGIN_Y, 4}});
inline constexpr auto EDIT_BOX = Extend(theme::EDIT_BOX, {{ATTR_COMMIT_ON_CHANGE, true}});
inline constexpr AttributeRecord READING[] = {{ATTR_IMAGE_ID, PICTURE_ROW_READING}, {ATTR_FONT_SIZE, 13}};

// The buttons of the top and bottom bars, here and on the ZY Mode page.
inline constexpr auto BAR_BUTTON = Extend(theme::FLAT_BUTTON, {{ATTR_FONT_SIZE, theme::FONT_SMALL}});

template <uint16_t ICON>
inline constexpr auto TOOL = Extend(BAR_BUTTON, {{ATTR_TEXT_ALIGN, ALIGN_START},
                                                 {ATTR_LABEL_WRAPS, true},
                                                 {ATTR_ICON_PLACEMENT, ICON_BEFORE_TEXT},
                                                 {ATTR_ICON_SIZE, 32},
                                                 {ATTR_ICON_ID, ICON},
                                                 {ATTR_ICON_ID_FOCUSED, ICON},
                                                 {ATTR_ICON_ID_HOVER, ICON},
                                                 {ATTR_ICON_ID_HOVER_FOCUSED, ICON}});

}  // namespace advanced
