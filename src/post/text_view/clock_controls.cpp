#include "post/text_view/clock_controls.h"

#include <algorithm>

#include "engine/forms/question_value.h"
#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"
#include "post/text/text_values.h"
#include "strings/date_time.h"
#include "strings/edit_box.h"
#include "strings/text_view.h"

namespace {

constexpr unsigned FIRST_YEAR = 1900;
constexpr unsigned LAST_YEAR = 9999;

}  // namespace

ClockControl::Fields ClockControl::ReadFields() const {
  EFI_TIME time = {};
  GetDateTimeValue(question_, time);
  Fields fields = Split(time);
  for (Field& field : fields) field.value = std::clamp(field.value, field.minimum, field.maximum);
  return fields;
}

std::u16string ClockControl::FieldText(const Fields& fields, size_t index) const {
  const Field& field = fields[index];
  if (editing_ && index == cursor_) return std::u16string(field.digits - typed_.size(), u' ') + typed_;
  return Format(u"%0*d", field.digits, field.value);
}

std::optional<std::u16string> ClockControl::Value() const {
  const Fields fields = ReadFields();
  std::u16string text = Lead(fields);
  for (size_t i = 0; i < FIELD_COUNT; ++i) text += FieldText(fields, i) + (i + 1 < FIELD_COUNT ? Separator() : u']');
  return text;
}

EFI_STATUS ClockControl::Draw() {
  const EFI_STATUS status = QuestionControl::Draw();
  if (IsError(status) || !focused_) return status;
  const Fields fields = ReadFields();
  size_t column = column_ + VALUE_COLUMN + GetStringDisplayWidth(Lead(fields));
  for (size_t i = 0; i < cursor_; ++i) column += fields[i].digits + 1;
  DrawStringAt(column, row_, FieldText(fields, cursor_), colors_.editForeground | colors_.editBackground);
  return EFI_SUCCESS;
}

EFI_STATUS ClockControl::ProcessAction(ActionRecord& action) {
  if (TextControlClassesPatched() && action.kind == ActionKind::Pointer) return EFI_UNSUPPORTED;
  return QuestionControl::ProcessAction(action);
}

void ClockControl::WriteField(unsigned value) {
  Fields fields = ReadFields();
  Field& field = fields[cursor_];
  if (value < field.minimum || value > field.maximum) return ShowTextViewError(STR_INVALID_INPUT_RANGE);
  field.value = value;
  EFI_TIME time = {};
  GetDateTimeValue(question_, time);
  Join(fields, time);
  Change([&] {
    if (IsError(SetDateTimeValue(question_, time))) ShowTextViewError(STR_CLOCK_NOT_SET);
  });
}

void ClockControl::Activate() {
  if (std::exchange(editing_, false)) WriteField(StringToNumber(typed_, NumberBase::Decimal));
}

bool ClockControl::HandleKey(const ActionRecord& action) {
  const uint32_t code = action.Code();
  const Field field = ReadFields()[cursor_];
  if (code == ACTION_ESCAPE || code == ACTION_BACKSPACE) return std::exchange(editing_, false);
  if (code == ACTION_TAB || code == ACTION_SHIFT_TAB) {
    ClockControl::Activate();
    cursor_ = (cursor_ + (code == ACTION_TAB ? 1 : FIELD_COUNT - 1)) % FIELD_COUNT;
  } else if (IsDigit(action.key.character)) {
    if (!std::exchange(editing_, true)) typed_.clear();
    typed_ += action.key.character;
    if (typed_.size() == field.digits) ClockControl::Activate();
  } else if (editing_ || (code != ACTION_PLUS && code != ACTION_MINUS)) {
    return editing_;
  } else if (code == ACTION_PLUS) {
    WriteField(field.value == field.maximum ? field.minimum : field.value + 1);
  } else {
    WriteField(field.value == field.minimum ? field.maximum : field.value - 1);
  }
  return true;
}

EFI_STATUS DateControl::Draw() { return TextControlClassesPatched() ? EFI_UNSUPPORTED : ClockControl::Draw(); }

void DateControl::Activate() {
  if (TextControlClassesPatched()) editing_ = false;
  ClockControl::Activate();
}

ClockControl::Fields DateControl::Split(const EFI_TIME& time) const {
  return {{{time.Month, 1, 12, 2},
           {time.Day, 1, DaysInMonth(time.Year, time.Month), 2},
           {time.Year, FIRST_YEAR, LAST_YEAR, 4}}};
}

void DateControl::Join(const Fields& fields, EFI_TIME& time) const {
  const auto& [month, day, year] = fields;
  time.Year = year.value;
  time.Month = month.value;
  time.Day = std::min<unsigned>(day.value, DaysInMonth(time.Year, time.Month));
}

std::u16string DateControl::Lead(const Fields& fields) const {
  const auto& [month, day, year] = fields;
  return Format(u"[%s ", GetHiiString(STR_TEXT_SUNDAY + GetDayOfWeek(year.value, month.value, day.value)));
}

ClockControl::Fields TimeControl::Split(const EFI_TIME& time) const {
  return {{{time.Hour, 0, 23, 2}, {time.Minute, 0, 59, 2}, {time.Second, 0, 59, 2}}};
}

void TimeControl::Join(const Fields& fields, EFI_TIME& time) const {
  const auto& [hours, minutes, seconds] = fields;
  time.Hour = hours.value;
  time.Minute = minutes.value;
  time.Second = seconds.value;
}
