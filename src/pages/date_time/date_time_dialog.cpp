#include "pages/date_time/date_time_dialog.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "pages/dialogs/dialog.h"
#include "pages/dialogs/message_box.h"
#include "pages/menu/node_widgets.h"
#include "pages/run_state.h"
#include "pages/theme.h"
#include "platform/firmware.h"
#include "post/text/text_values.h"
#include "strings/date_time.h"
#include "strings/dialogs.h"

namespace {

// What the clock can hold. The field takes more, which is then brought into this range.
constexpr uint16_t FIRST_YEAR = 1998;
constexpr uint16_t LAST_YEAR = 2097;

constexpr int LABEL_HEIGHT = 3 * theme::GRID;
constexpr int FIELD_HEIGHT = 6 * theme::GRID;
constexpr int SEPARATOR_WIDTH = 4 * theme::GRID;
constexpr int LABEL_INDENT = 4;

constexpr auto FIELD = Extend(
    theme::EDIT_BOX, {{ATTR_FONT_SIZE, theme::FONT_HEADING}, {ATTR_COMMIT_ON_CHANGE, true}, {ATTR_ZERO_PAD, true}});
constexpr auto SEPARATOR =
    Extend(theme::TITLE, {{ATTR_TEXT_ALIGN, ALIGN_CENTER}, {ATTR_TEXT_COLOR, theme::MUTED_TEXT}});

struct DateTimeState {
  EFI_TIME time = {};
  bool clockRunning = false;  // until the first edit
};

struct Field {
  uint16_t labelId;
  uint8_t EFI_TIME::*part;  // null for the year, the one that is wider
  uint16_t minimum;
  uint16_t maximum;
};
using FieldRow = Field[3];

constexpr FieldRow DATE_FIELDS = {
    {STR_FIELD_MONTH, &EFI_TIME::Month, 1, 12},
    {STR_FIELD_DAY, &EFI_TIME::Day, 1, 31},
    {STR_FIELD_YEAR, nullptr, 1970, 2999},
};
constexpr FieldRow TIME_FIELDS = {
    {STR_FIELD_HOUR, &EFI_TIME::Hour, 0, 23},
    {STR_FIELD_MINUTE, &EFI_TIME::Minute, 0, 59},
    {STR_FIELD_SECOND, &EFI_TIME::Second, 0, 59},
};

EFI_TIME& DialogTime() { return RunState<DateTimeState>().time; }

uint8_t LastDay() { return DaysInMonth(DialogTime().Year, DialogTime().Month); }

// The edit box has already refused what lies outside the field's limits.
void StoreField(const Field& field, uint32_t value) {
  EFI_TIME& time = DialogTime();
  if (field.part) {
    time.*field.part = static_cast<uint8_t>(value);
  } else {
    time.Year = static_cast<uint16_t>(std::clamp<uint32_t>(value, FIRST_YEAR, LAST_YEAR));
  }
  time.Day = std::min(time.Day, LastDay());
}

void BindField(MenuNode& node, const Field& field) {
  node.valueKind = VALUE_INT16;
  node.dataKind = DATA_RANGE_INT16;
  MenuItem& item = *node.item;
  item.value = [&field] { return TypedValue::Number(field.part ? DialogTime().*field.part : DialogTime().Year); };
  item.data = [&field] {
    const uint16_t maximum = field.part == &EFI_TIME::Day ? LastDay() : field.maximum;
    return RangeData{field.minimum, maximum, 1, DISPLAY_SIGNED};
  };
  item.onEditBegin = [] { RunState<DateTimeState>().clockRunning = false; };
  item.onClick = [&node, &field](const WidgetEvent& event) {
    if (event.Number()) StoreField(field, *event.Number());
    UpdateNodeTree(node.Root());
  };
}

void AddFields(Dialog& dialog, const FieldRow& fields, uint16_t separatorId) {
  const Box row = dialog.TakeRow(LABEL_HEIGHT + FIELD_HEIGHT);
  const int width = (row.width - 2 * SEPARATOR_WIDTH) / 3;
  const int top = row.y + LABEL_HEIGHT;
  int x = row.x;
  for (const Field& field : fields) {
    if (&field != fields) {
      dialog.Add(WidgetType::Text, {x - SEPARATOR_WIDTH, top, SEPARATOR_WIDTH, FIELD_HEIGHT}, SEPARATOR)
          .SetText(separatorId);
    }
    dialog.Add(WidgetType::Text, {x + LABEL_INDENT, row.y, width, LABEL_HEIGHT}, theme::CAPTION).SetText(field.labelId);
    BindField(dialog.Add(WidgetType::EditBox, {x, top, width, FIELD_HEIGHT}, FIELD), field);
    x += width + SEPARATOR_WIDTH;
  }
}

void OnDateTimeTick(MenuNode& root) {
  if (!RunState<DateTimeState>().clockRunning) return;
  RuntimeServices()->GetTime(&DialogTime(), nullptr);
  UpdateNodeTree(root);
}

void OnDateTimeSave() {
  if (IsError(RuntimeServices()->SetTime(&DialogTime()))) {
    MessageBoxIds(STR_ERROR, STR_CLOCK_NOT_SET);
  } else {
    GoBackToPreviousPage();
  }
}

}  // namespace

void OpenDateTimeDialog() {
  DateTimeState& state = RunState<DateTimeState>();
  state.clockRunning = !IsError(RuntimeServices()->GetTime(&state.time, nullptr));
  // A clock that has lost its time must still be settable.
  if (!state.clockRunning) {
    state.time = {};
    state.time.Year = FIRST_YEAR;
    state.time.Month = state.time.Day = 1;
  }

  Dialog dialog(GetHiiString(STR_DATE_TIME_TITLE), GetHiiString(STR_DATE_TIME_HELP));
  AddFields(dialog, DATE_FIELDS, STR_DATE_SEPARATOR);
  AddFields(dialog, TIME_FIELDS, STR_TIME_SEPARATOR);
  dialog.AddButton(STR_DATE_TIME_SAVE, OnDateTimeSave);
  dialog.AddButton(STR_DATE_TIME_CANCEL, GoBackToPreviousPage);
  std::unique_ptr<MenuNode> root = dialog.Finish();
  root->item->onRefresh = [&root = *root] { OnDateTimeTick(root); };
  ShowDialogPage(std::move(root));
}
