// What the date and time editors share. Closed, an editor shows its value. Enter opens three columns in its place, each
// with a button above and below it, and the buttons Set and Cancel.
//
// It reports EVENT_REFRESH with REFRESH_PAUSE on opening and REFRESH_RESUME on closing. Before the latter comes
// EVENT_CLICK, with the new value for Set and without one for Cancel.
#pragma once

#include <array>
#include <string>

#include "gui/widgets/common/leaf_widget.h"

class CButton;
class CColumnLayout;

class CDateTimeEditor : public CLeafWidget {
 public:
  static constexpr int COLUMN_COUNT = 3;

  bool IsOpen() const { return open_; }
  CLabel* GetValueLabel() const { return valueLabel_; }
  CLabel* GetColumnLabel(int column) const { return columns_[column]; }
  CButton* GetIncrementButton(int column) const { return increments_[column]; }
  CButton* GetDecrementButton(int column) const { return decrements_[column]; }
  CButton* GetSetButton() const { return setButton_; }
  CButton* GetCancelButton() const { return cancelButton_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(const TypedValue& value) override;
  void SetState(WidgetState state) override;
  CElement* GetContentElement() override;
  void UpdateAppearance() override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnPointerHover(const PointerEvent& /*event*/) override {}
  void OnPointerLeave(const PointerEvent& /*event*/) override {}
  bool OnKey(ActionCode action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CDateTimeEditor(CElement& parent, kit::Color valueColor);

  // `step` is 1 or -1.
  virtual void StepColumn(DateTimeValue& value, int column, int step) const = 0;
  virtual std::u16string FormatColumn(const DateTimeValue& value, int column) const = 0;

  // Steps round the range. A value that was outside it lands inside.
  template <typename T>
  static void StepWithin(T& value, int step, int first, int last) {
    const int next = value + step;
    value = static_cast<T>(next >= first && next <= last ? next : step > 0 ? first : last);
  }

 private:
  static CLabel* AddLineLabel(CElement* parent, kit::Color color);
  CButton* AddButton(WidgetCallback callback);
  CButton* AddStepButton(int column, int step);
  std::array<CButton*, 2 * COLUMN_COUNT + 2> Buttons() const;
  std::array<CElement*, COLUMN_COUNT> ColumnChain() const;

  void ApplyButtonPicture(const AttributeRecord& attribute);
  void ApplyOwnAttribute(const AttributeRecord& attribute);
  void StyleTextButton(CButton* button, std::u16string_view text, int textX);
  void SizeButtons();
  void FitOpenHeight();

  void Open();
  void Close();
  void ShowPopup(bool shown);
  void ShowColumns();
  void SelectColumn(int column);
  void Step(int column, int step);
  bool OnArrowKey(ActionCode action);
  void OnSetEvent(WidgetEventCode code);
  void OnCancelEvent(WidgetEventCode code);

  CLabel* valueLabel_;
  CElement* popup_;
  CColumnLayout* layout_;
  std::array<CButton*, COLUMN_COUNT> increments_;
  std::array<CLabel*, COLUMN_COUNT> columns_;
  std::array<CButton*, COLUMN_COUNT> decrements_;
  CButton* setButton_;
  CButton* cancelButton_;

  DateTimeValue working_;
  Alignment valueAlignment_ = ALIGN_CENTER;
  int closedHeight_ = 0;
  bool open_ = false;
};
