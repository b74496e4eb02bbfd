#include "gui/widgets/date_editor/date_editor.h"

#include <algorithm>

#include "engine/support/print.h"
#include "post/text/text_values.h"

namespace {

enum Column { DAY, MONTH, YEAR };

constexpr int FIRST_YEAR = 1990;
constexpr int LAST_YEAR = 2100;
constexpr int MONTHS = 12;

}  // namespace

CDateEditor::CDateEditor(CElement& parent) : CDateTimeEditor(parent, kit::WHITE) {}

void CDateEditor::StepColumn(DateTimeValue& value, int column, int step) const {
  if (column == DAY) StepWithin(value.day, step, 1, DaysInMonth(value.year, value.month));
  if (column == MONTH) StepWithin(value.month, step, 1, MONTHS);
  if (column == YEAR) StepWithin(value.year, step, FIRST_YEAR, LAST_YEAR);
  value.day = std::min(value.day, DaysInMonth(value.year, value.month));
}

std::u16string CDateEditor::FormatColumn(const DateTimeValue& value, int column) const {
  if (column == YEAR) return Format(u"%04d", value.year);
  return Format(u" %02d ", column == DAY ? value.day : value.month);
}
