// Edits a VALUE_DATE in the columns day, month and year.
#pragma once

#include "gui/widgets/date_time_editor/date_time_editor.h"

class CDateEditor : public CDateTimeEditor {
 public:
  explicit CDateEditor(CElement& parent);

 private:
  void StepColumn(DateTimeValue& value, int column, int step) const override;
  std::u16string FormatColumn(const DateTimeValue& value, int column) const override;
};
