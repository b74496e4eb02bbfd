// The look of every page: colours, type sizes, the grid, and the styles that page templates name. All sizes are in the
// units of the 1024 x 768 design. Each text colour has a contrast of 4.5:1 or more on GROUND, PANEL and RAISED.
#pragma once

#include "pages/layout.h"
#include "pictures/lists.h"
#include "pictures/widgets.h"

namespace theme {

constexpr kit::Color GROUND = 0xFF0E0F12;
constexpr kit::Color PANEL = 0xFF17191E;
constexpr kit::Color RAISED = 0xFF23262D;  // fields, buttons, the row under the pointer
constexpr kit::Color HOVER = 0xFF31353E;
constexpr kit::Color LINE = 0xFF2C3038;
constexpr kit::Color OUTLINE = 0xFF4A505C;
constexpr kit::Color SHADE = 0xB4000000;  // over the page beneath a dialog

constexpr kit::Color ACCENT = 0xFFE5383B;       // marks and outlines
constexpr kit::Color ACCENT_FILL = 0xFFC62A2E;  // under white text
constexpr kit::Color ACCENT_FILL_HOVER = 0xFFD63034;
constexpr kit::Color ACCENT_WASH = 0xFF4A1B21;  // the focused row

constexpr kit::Color BRIGHT_TEXT = 0xFFFFFFFF;
constexpr kit::Color NORMAL_TEXT = 0xFFE4E6EA;
constexpr kit::Color MUTED_TEXT = 0xFFAAB0BB;
constexpr kit::Color GREYED_TEXT = 0xFF8A909B;
constexpr kit::Color ACCENT_TEXT = 0xFFFF7073;

constexpr int FONT_SMALL = 14;
constexpr int FONT_BODY = 16;
constexpr int FONT_HEADING = 18;
constexpr int FONT_TITLE = 24;

constexpr int GRID = 8;
constexpr int MARGIN = 3 * GRID;
constexpr int ROW_HEIGHT = 5 * GRID;
constexpr int BUTTON_WIDTH = 18 * GRID;
constexpr int BUTTON_HEIGHT = 5 * GRID;
constexpr int RADIUS = 4;

// ---- Surfaces, for pages and images ----

inline constexpr AttributeRecord PAGE_GROUND[] = {{ATTR_BACKGROUND, GROUND}};
inline constexpr AttributeRecord PANEL_GROUND[] = {{ATTR_BACKGROUND, PANEL}};
inline constexpr AttributeRecord DIALOG_SHADE[] = {{ATTR_BACKGROUND, SHADE}};
// For a box one or two units thick.
inline constexpr AttributeRecord RULE[] = {{ATTR_BACKGROUND, LINE}};
inline constexpr AttributeRecord ACCENT_RULE[] = {{ATTR_BACKGROUND, ACCENT}};

// ---- Texts: left-aligned, and centred vertically in their box ----

inline constexpr AttributeRecord TEXT[] = {
    {ATTR_FONT_SIZE, FONT_BODY},    {ATTR_TEXT_COLOR, NORMAL_TEXT},   {ATTR_TEXT_COLOR_GREYED, GREYED_TEXT},
    {ATTR_TEXT_ALIGN, ALIGN_START}, {ATTR_TEXT_VALIGN, ALIGN_CENTER},
};
inline constexpr auto TITLE = Extend(TEXT, {{ATTR_FONT_SIZE, FONT_TITLE}, {ATTR_TEXT_COLOR, BRIGHT_TEXT}});
inline constexpr auto HEADING = Extend(TEXT, {{ATTR_FONT_SIZE, FONT_HEADING}, {ATTR_TEXT_COLOR, BRIGHT_TEXT}});
inline constexpr auto CAPTION = Extend(TEXT, {{ATTR_FONT_SIZE, FONT_SMALL}, {ATTR_TEXT_COLOR, MUTED_TEXT}});
// Starts at the top and is as high as its lines.
inline constexpr auto PARAGRAPH = Extend(TEXT, {{ATTR_TEXT_VALIGN, ALIGN_START}, {ATTR_AUTO_HEIGHT, true}});

// ---- Controls ----

inline constexpr AttributeRecord CONTROL[] = {
    {ATTR_FONT_SIZE, FONT_BODY},
    {ATTR_FOCUSABLE, true},
    {ATTR_TEXT_COLOR, NORMAL_TEXT},
    {ATTR_TEXT_COLOR_FOCUSED, BRIGHT_TEXT},
    {ATTR_TEXT_COLOR_GREYED, GREYED_TEXT},
    {ATTR_TEXT_COLOR_HOVER, BRIGHT_TEXT},
    {ATTR_TEXT_COLOR_HOVER_FOCUSED, BRIGHT_TEXT},
};

inline constexpr auto FRAMED = Extend(CONTROL, {
                                                   {ATTR_FRAME_FILLED, true},
                                                   {ATTR_FRAME_OUTLINED, true},
                                                   {ATTR_FRAME_SHADOW, false},
                                                   {ATTR_FRAME_RADIUS, RADIUS},
                                                   {ATTR_FILL_COLOR, RAISED},
                                                   {ATTR_FILL_COLOR_FOCUSED, RAISED},
                                                   {ATTR_FILL_COLOR_GREYED, PANEL},
                                                   {ATTR_FILL_COLOR_HOVER, HOVER},
                                                   {ATTR_FILL_COLOR_HOVER_FOCUSED, HOVER},
                                                   {ATTR_OUTLINE_COLOR, OUTLINE},
                                                   {ATTR_OUTLINE_COLOR_FOCUSED, BRIGHT_TEXT},
                                                   {ATTR_OUTLINE_COLOR_GREYED, LINE},
                                                   {ATTR_OUTLINE_COLOR_HOVER, MUTED_TEXT},
                                                   {ATTR_OUTLINE_COLOR_HOVER_FOCUSED, BRIGHT_TEXT},
                                               });

inline constexpr auto SECONDARY_BUTTON = Extend(FRAMED, {
                                                            {ATTR_TEXT_ALIGN, ALIGN_CENTER},
                                                            {ATTR_TEXT_VALIGN, ALIGN_CENTER},
                                                            {ATTR_FILL_COLOR_FOCUSED, ACCENT_FILL},
                                                            {ATTR_FILL_COLOR_HOVER_FOCUSED, ACCENT_FILL_HOVER},
                                                        });
// Only the focused button is filled with the accent, so that there is no doubt what Enter does.
inline constexpr auto PRIMARY_BUTTON =
    Extend(SECONDARY_BUTTON, {{ATTR_FILL_COLOR, ACCENT_WASH}, {ATTR_OUTLINE_COLOR, ACCENT}});
// Shows its frame only under the pointer or the focus: for bars, tabs and lists of buttons.
constexpr kit::Color NO_PAINT = 0x01000000;  // a frame colour of 0 would keep the last one
inline constexpr auto FLAT_BUTTON = Extend(SECONDARY_BUTTON, {
                                                                 {ATTR_FILL_COLOR, NO_PAINT},
                                                                 {ATTR_FILL_COLOR_GREYED, NO_PAINT},
                                                                 {ATTR_OUTLINE_COLOR, NO_PAINT},
                                                                 {ATTR_OUTLINE_COLOR_GREYED, NO_PAINT},
                                                                 {ATTR_OUTLINE_COLOR_HOVER, NO_PAINT},
                                                             });

inline constexpr auto EDIT_BOX = Extend(FRAMED, {{ATTR_TEXT_ALIGN, ALIGN_CENTER}, {ATTR_LABEL_X, 12}});

// Drawn for 128 x 32.
inline constexpr auto SWITCH = Extend(CONTROL, {
                                                   {ATTR_SWITCH_ID_ON, PICTURE_SWITCH_ON},
                                                   {ATTR_SWITCH_ID_ON_FOCUSED, PICTURE_SWITCH_ON_FOCUSED},
                                                   {ATTR_SWITCH_ID_ON_GREYED, PICTURE_SWITCH_ON_GREYED},
                                                   {ATTR_SWITCH_ID_ON_HOVER, PICTURE_SWITCH_ON_HOVER},
                                                   {ATTR_SWITCH_ID_ON_HOVER_FOCUSED, PICTURE_SWITCH_ON_HOVER_FOCUSED},
                                                   {ATTR_SWITCH_ID_OFF, PICTURE_SWITCH_OFF},
                                                   {ATTR_SWITCH_ID_OFF_FOCUSED, PICTURE_SWITCH_OFF_FOCUSED},
                                                   {ATTR_SWITCH_ID_OFF_GREYED, PICTURE_SWITCH_OFF_GREYED},
                                                   {ATTR_SWITCH_ID_OFF_HOVER, PICTURE_SWITCH_OFF_HOVER},
                                                   {ATTR_SWITCH_ID_OFF_HOVER_FOCUSED, PICTURE_SWITCH_OFF_HOVER_FOCUSED},
                                               });

// Drawn for 24 x 24.
inline constexpr AttributeRecord IMAGE_TOGGLE[] = {
    {ATTR_FOCUSABLE, true},
    {ATTR_IMAGE_ID, PICTURE_TOGGLE_OFF},
    {ATTR_IMAGE_ID_FOCUSED, PICTURE_TOGGLE_OFF_LIT},
    {ATTR_IMAGE_ID_HOVER, PICTURE_TOGGLE_ON},
    {ATTR_IMAGE_ID_HOVER_FOCUSED, PICTURE_TOGGLE_ON_LIT},
};

inline constexpr auto OPTION_LIST = Extend(FRAMED, {
                                                       {ATTR_LIST_TEXT_COLOR, NORMAL_TEXT},
                                                       {ATTR_LIST_TEXT_COLOR_FOCUSED, BRIGHT_TEXT},
                                                       {ATTR_LIST_TEXT_COLOR_HOVER, BRIGHT_TEXT},
                                                       {ATTR_ROW_TEXT_COLOR_HOVER_FOCUSED, BRIGHT_TEXT},
                                                       {ATTR_ROW_BACKGROUND_FOCUSED, ACCENT_FILL},
                                                       {ATTR_ROW_BACKGROUND_HOVER, HOVER},
                                                       {ATTR_ROW_BACKGROUND_HOVER_FOCUSED, ACCENT_FILL_HOVER},
                                                   });
inline constexpr auto POPUP_SELECT = Extend(OPTION_LIST, {
                                                             {ATTR_TEXT_ALIGN, ALIGN_CENTER},
                                                             {ATTR_LABEL_X, 12},
                                                             {ATTR_LIST_AUTO_SIZE, true},
                                                             {ATTR_POPUP_BUTTON_WIDTH, 24},
                                                             {ATTR_POPUP_BUTTON_HEIGHT, 24},
                                                             {ATTR_IMAGE_FILE, PICTURE_DROP_DOWN},
                                                             {ATTR_IMAGE_FILE_HOVER, PICTURE_DROP_DOWN_HOVER},
                                                         });

// Its popup needs a box 272 wide.
inline constexpr auto DATE_TIME_EDITOR = Extend(CONTROL, {
                                                             {ATTR_TEXT_COLOR_FOCUSED, ACCENT_TEXT},
                                                             {ATTR_LABEL_X, 12},
                                                             {ATTR_COLUMN_WIDTH, 80},
                                                             {ATTR_COLUMN_HEIGHT, 32},
                                                             {ATTR_LAYOUT_START_X, GRID},
                                                             {ATTR_LAYOUT_GAP_X, GRID},
                                                             {ATTR_INCREMENT_ID, PICTURE_STEP_UP},
                                                             {ATTR_INCREMENT_ID_HOVER, PICTURE_STEP_UP_HOVER},
                                                             {ATTR_DECREMENT_ID, PICTURE_STEP_DOWN},
                                                             {ATTR_DECREMENT_ID_HOVER, PICTURE_STEP_DOWN_HOVER},
                                                             {ATTR_CONFIRM_ID, PICTURE_EDITOR_BUTTON},
                                                             {ATTR_CONFIRM_ID_HOVER, PICTURE_EDITOR_BUTTON_HOVER},
                                                             {ATTR_CANCEL_ID, PICTURE_EDITOR_BUTTON},
                                                             {ATTR_CANCEL_ID_HOVER, PICTURE_EDITOR_BUTTON_HOVER},
                                                         });
// For a box of 176 x 48.
inline constexpr auto CLOCK = Extend(CONTROL, {
                                                  {ATTR_TEXT_COLOR_FOCUSED, ACCENT_TEXT},
                                                  {ATTR_ICON_ID, PICTURE_CLOCK_SETTINGS},
                                                  {ATTR_ICON_ID_FOCUSED, PICTURE_CLOCK_SETTINGS_LIT},
                                                  {ATTR_ICON_ID_HOVER, PICTURE_CLOCK_SETTINGS_LIT},
                                                  {ATTR_ICON_ID_HOVER_FOCUSED, PICTURE_CLOCK_SETTINGS_LIT},
                                              });

inline constexpr AttributeRecord VERTICAL_LIST[] = {{ATTR_LIST_DIRECTION, LIST_VERTICAL}};

}  // namespace theme
