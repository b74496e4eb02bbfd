// A scrolling list of a question's options. Bind DATA_OPTIONS with OptionsData, and VALUE_ONE_OF with the chosen
// option's index as a number. It reports EVENT_CLICK with the row's index and EVENT_CANCEL, and
// with ATTR_REPORT_HIGHLIGHT also EVENT_HIGHLIGHT. In a dialog's loop (CApplication::RunDialogLoop) a row ends the loop
// with its index in place of reporting it.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "gui/core/widget.h"

class CListRow;
class CScrollView;

class COptionList : public CWidget {
 public:
  static constexpr int MAX_VISIBLE_ROWS = 10;

  explicit COptionList(CElement& parent);

  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  CListRow* GetRow(int index) const { return rows_[index]; }
  // The row that Enter activates, and the option in force.
  int GetFocusIndex() const { return focusIndex_; }
  int GetSelectedIndex() const { return selectedIndex_; }
  // Moves the highlight to the option in force and brings it into view at once.
  void FocusSelectedRow();
  // Shows no more rows than fit into that height, frame included, though always one; the rest scroll. A height of
  // 0 or less lets it show up to MAX_VISIBLE_ROWS again.
  void FitWithin(int height);

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(const TypedValue& value) override;
  void SetValueData(ValueData data) override;
  void SetState(WidgetState state) override;
  CElement* GetContentElement() override { return content_; }

  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent& /*event*/) override {}
  bool OnKey(ActionCode action) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  // 0 leaves the colour to the list's own appearance.
  struct RowColors {
    kit::Color text = 0;
    kit::Color background = 0;
  };

  void ApplyListAttribute(const AttributeRecord& attribute);
  void BindRows();
  CListRow* AddRow();
  void StyleRow(CListRow* row) const;
  void ShowOption(CListRow* row, std::u16string_view option) const;
  void FitHeightToRows();

  bool IsRow(int index) const { return index >= 0 && index < GetRowCount(); }
  // Hidden rows would take no room.
  WidgetState RowState() const { return GetState() == WIDGET_GREYED ? WIDGET_GREYED : WIDGET_NORMAL; }
  int VisibleRows() const;
  void Highlight(std::optional<int> index);
  std::optional<ScrollEdge> HiddenEdgeOf(int index) const;
  void MoveFocus(int index);
  void TurnPage(ScrollEdge edge);
  void StepSelection(int step);
  void ActivateFocusedRow();
  bool IsLive() const;
  void OnRowActivated(uint32_t index);
  void Cancel();

  CScrollView* view_;
  CElement* content_;
  std::vector<CListRow*> rows_;
  std::array<RowColors, LOOK_COUNT> rowColors_;
  std::optional<int> highlighted_;
  int selectedIndex_ = 0;
  int focusIndex_ = 0;
  bool cancelOnOutsideRelease_ = false;
  bool reportsHighlight_ = false;
  bool fitsRows_ = true;  // otherwise the list keeps the height that it was given
  int rowLimit_ = MAX_VISIBLE_ROWS;
  bool heightIncludesFrame_ = false;
};
