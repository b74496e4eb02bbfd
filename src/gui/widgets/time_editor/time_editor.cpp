#include "gui/widgets/time_editor/time_editor.h"

#include "engine/support/print.h"

namespace {

enum Column { HOUR, MINUTE, SECOND };

constexpr int LAST_HOUR = 23;
constexpr int LAST_MINUTE = 59;
constexpr int LAST_SECOND = 59;

}  // namespace

CTimeEditor::CTimeEditor(CElement& parent) : CDateTimeEditor(parent, DEFAULT_TEXT_COLOR) {}

void CTimeEditor::StepColumn(DateTimeValue& value, int column, int step) const {
  if (column == HOUR) StepWithin(value.hour, step, 0, LAST_HOUR);
  if (column == MINUTE) StepWithin(value.minute, step, 0, LAST_MINUTE);
  if (column == SECOND) StepWithin(value.second, step, 0, LAST_SECOND);
}

std::u16string CTimeEditor::FormatColumn(const DateTimeValue& value, int column) const {
  if (column == SECOND) return Format(u"%02d", value.second);
  return Format(u" %02d ", column == HOUR ? value.hour : value.minute);
}
