// Edits a VALUE_TIME in the columns hour, minute and second.
#pragma once

#include "gui/widgets/date_time_editor/date_time_editor.h"

class CTimeEditor : public CDateTimeEditor {
 public:
  explicit CTimeEditor(CElement& parent);

 private:
  void StepColumn(DateTimeValue& value, int column, int step) const override;
  std::u16string FormatColumn(const DateTimeValue& value, int column) const override;
};
