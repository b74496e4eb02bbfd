#include "gui/widgets/option_list/option_list.h"

#include <algorithm>

#include "gui/containers/layouts/linear_layout.h"
#include "gui/containers/scroll_view/scroll_view.h"
#include "gui/text/label.h"
#include "gui/widgets/option_list/list_row.h"
#include "gui/widgets/option_list/option_markup.h"

namespace {

// The rows lie just inside the frame's outline, so that a highlight never covers it.
constexpr int FRAME_WIDTH = 4;
constexpr int LABEL_X = 10;
// The view paints its bar beneath the rows.
constexpr int SCROLL_BAR_ROOM = 14;

struct LookAttributes {
  Look look;
  AttributeId text;
  AttributeId background;
};

constexpr LookAttributes LIST_COLORS[] = {
    {LOOK_NORMAL, ATTR_LIST_TEXT_COLOR, ATTR_LIST_BACKGROUND},
    {LOOK_FOCUSED, ATTR_LIST_TEXT_COLOR_FOCUSED, ATTR_LIST_BACKGROUND_FOCUSED},
    {LOOK_HOVER, ATTR_LIST_TEXT_COLOR_HOVER, ATTR_LIST_BACKGROUND_HOVER},
};

constexpr LookAttributes ROW_COLORS[] = {
    {LOOK_NORMAL, ATTR_ROW_TEXT_COLOR, ATTR_ROW_BACKGROUND},
    {LOOK_FOCUSED, ATTR_ROW_TEXT_COLOR_FOCUSED, ATTR_ROW_BACKGROUND_FOCUSED},
    {LOOK_HOVER, ATTR_ROW_TEXT_COLOR_HOVER, ATTR_ROW_BACKGROUND_HOVER},
    {LOOK_HOVER_FOCUSED, ATTR_ROW_TEXT_COLOR_HOVER_FOCUSED, ATTR_ROW_BACKGROUND_HOVER_FOCUSED},
};

}  // namespace

COptionList::COptionList(CElement& parent)
    : CWidget(parent),
      view_(GetInnerElement()->Add<CScrollView>(AXIS_VERTICAL)),
      content_(view_->GetElement()->AddElement()) {
  view_->GetElement()->SetPosition(FRAME_WIDTH, FRAME_WIDTH);
  view_->SetContent(content_);
  content_->SetAutoSizeHeight(true);
  content_->SetLayout(MakeRef<CLinearLayout>(AXIS_VERTICAL));

  CElement* outer = GetElement();
  outer->SetDrawFilling(true);
  outer->SetDrawOutline(true);
  outer->SetDrawShadow(true);
  AppearanceOf(LOOK_NORMAL) = {.textColor = kit::WHITE, .outlineColor = kit::WHITE, .fillColor = kit::BLACK};
  UpdateAppearance();
}

void COptionList::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) ApplyListAttribute(attribute);
  // It is the rows that show the hover and the focus.
  SetOutlineColor(AppearanceOf(LOOK_NORMAL).outlineColor);
  SetFillColor(AppearanceOf(LOOK_NORMAL).fillColor);
}

void COptionList::ApplyListAttribute(const AttributeRecord& attribute) {
  if (attribute.id == ATTR_HEIGHT) heightIncludesFrame_ = false;
  if (attribute.id == ATTR_LIST_AUTO_SIZE) fitsRows_ = attribute.Flag();
  if (attribute.id == ATTR_CANCEL_ON_OUTSIDE_RELEASE) cancelOnOutsideRelease_ = attribute.Flag();
  if (attribute.id == ATTR_REPORT_HIGHLIGHT) reportsHighlight_ = attribute.Flag();
  for (const auto& [look, text, background] : LIST_COLORS) {
    if (attribute.id == text) AppearanceOf(look).textColor = attribute.Color();
    if (attribute.id == background) AppearanceOf(look).backgroundColor = attribute.Color();
  }
  for (const auto& [look, text, background] : ROW_COLORS) {
    if (attribute.id == text) rowColors_[look].text = attribute.Color();
    if (attribute.id == background) rowColors_[look].background = attribute.Color();
  }
}

void COptionList::OnWidthChanged() {
  CWidget::OnWidthChanged();
  const int width = std::max(GetInnerElement()->GetWidth() - 2 * FRAME_WIDTH, 0);
  if (width == content_->GetWidth()) return;
  view_->GetElement()->SetWidth(width);
  content_->SetWidth(width);
  // The texts wrap at the new width.
  if (!rows_.empty()) BindRows();
}

void COptionList::OnHeightChanged() {
  CWidget::OnHeightChanged();
  const int height = GetInnerElement()->GetHeight();
  view_->GetElement()->SetHeight(std::max(height - 2 * FRAME_WIDTH, 0));
}

void COptionList::SetState(WidgetState state) {
  CWidget::SetState(state);
  for (CListRow* row : rows_) row->SetState(RowState());
}

// ---- The rows ----

void COptionList::SetValueData(ValueData data) {
  CWidget::SetValueData(std::move(data));
  BindRows();
}

void COptionList::BindRows() {
  const OptionsData* data = GetValueData<OptionsData>();
  if (!data || GetDataKind() != DATA_OPTIONS) return;

  const size_t count = data->options.size() - (FindStatusMarker(*data) ? 1 : 0);
  {
    const DeferredLayout deferred(content_);
    for (; rows_.size() > count; rows_.pop_back()) rows_.back()->GetElement()->RemoveFromParent();
    while (rows_.size() < count) rows_.push_back(AddRow());
    for (size_t index = 0; index < count; ++index) ShowOption(rows_[index], data->options[index]);
    content_->AutoSize();
  }
  FitHeightToRows();

  const int lastRow = std::max(GetRowCount() - 1, 0);
  selectedIndex_ = std::min(selectedIndex_, lastRow);
  focusIndex_ = std::min(focusIndex_, lastRow);
  if (highlighted_ || IsFocused()) Highlight(focusIndex_);
}

CListRow* COptionList::AddRow() {
  auto* row = content_->Add<CListRow>(content_->GetWidth());
  row->SetClickRelay([this](uint32_t index) { OnRowActivated(index); }, static_cast<uint32_t>(rows_.size()));
  row->SetValueKind(VALUE_STRING);
  row->GetLabel()->GetElement()->SetX(LABEL_X);
  return row;
}

void COptionList::StyleRow(CListRow* row) const {
  for (size_t index = 0; index < LOOK_COUNT; ++index) {
    const auto look = static_cast<Look>(index);
    const auto [text, background] = rowColors_[look];
    row->AppearanceOf(look).textColor = text != 0 ? text : AppearanceOf(look).textColor;
    row->AppearanceOf(look).backgroundColor = background != 0 ? background : AppearanceOf(look).backgroundColor;
  }
  ApplyFontTo(row->GetLabel());

  const int width = content_->GetWidth() - (GetRowCount() > VisibleRows() ? SCROLL_BAR_ROOM : 0);
  if (row->GetElement()->GetWidth() != width) row->GetElement()->SetWidth(width);
  if (CElement* label = row->GetLabel()->GetElement(); label->GetWidth() != width - LABEL_X) {
    label->SetWidth(width - LABEL_X);
  }
}

void COptionList::ShowOption(CListRow* row, std::u16string_view option) const {
  const auto markup = ParseColorMarkup(option);
  if (markup && markup->text.empty()) return;

  StyleRow(row);
  if (markup) {
    row->AppearanceOf(LOOK_NORMAL).textColor = markup->textColor;
    row->AppearanceOf(LOOK_NORMAL).backgroundColor = markup->backgroundColor;
  }
  row->SetValue(TypedValue::Text(markup ? markup->text : option));
  row->SetState(RowState());
}

void COptionList::FitHeightToRows() {
  CElement* outer = GetElement();
  if (fitsRows_) {
    int total = 0;
    for (int index = 0; index < VisibleRows(); ++index) total += rows_[index]->GetElement()->GetHeight();
    if (total > 0) outer->SetHeight(total + 2 * FRAME_WIDTH);
  } else if (!std::exchange(heightIncludesFrame_, true)) {
    outer->SetHeight(GetInnerElement()->GetHeight() + 2 * FRAME_WIDTH);
  }
}

int COptionList::VisibleRows() const { return std::min(GetRowCount(), rowLimit_); }

void COptionList::FitWithin(int height) {
  rowLimit_ = MAX_VISIBLE_ROWS;
  if (height > 0) {
    int total = 2 * FRAME_WIDTH;
    int fitting = 0;
    for (; fitting < std::min(GetRowCount(), MAX_VISIBLE_ROWS); ++fitting) {
      total += rows_[fitting]->GetElement()->GetHeight();
      if (total > height) break;
    }
    rowLimit_ = std::max(fitting, 1);
  }
  for (CListRow* row : rows_) StyleRow(row);
  FitHeightToRows();
}

// ---- The selection and the highlight ----

void COptionList::SetValue(const TypedValue& value) {
  CWidget::SetValue(value);
  if (value.IsEmpty() || GetValueKind() != VALUE_ONE_OF) return;
  const int index = static_cast<uint16_t>(value.AsNumber());
  if (!IsRow(index)) return;

  selectedIndex_ = focusIndex_ = index;
  Highlight(IsFocused() ? std::optional(index) : std::nullopt);
}

void COptionList::Highlight(std::optional<int> index) {
  const auto previous = std::exchange(highlighted_, index);
  if (previous && previous != index && IsRow(*previous)) rows_[*previous]->OnFocusLost();
  if (index && IsRow(*index)) rows_[*index]->OnFocusGained();
}

void COptionList::FocusSelectedRow() {
  focusIndex_ = selectedIndex_;
  Highlight(focusIndex_);
  view_->HaltFling();
  StopScrolling();
  if (const auto edge = HiddenEdgeOf(focusIndex_)) {
    SnapIntoView(content_, rows_[focusIndex_]->GetElement(), view_->GetElement(), 0, *edge);
  }
}

// The edge of the view beyond which some of the row lies.
std::optional<ScrollEdge> COptionList::HiddenEdgeOf(int index) const {
  if (!IsRow(index)) return std::nullopt;
  const kit::IntRect row = rows_[index]->GetElement()->GetScreenRect();
  const kit::IntRect view = view_->GetElement()->GetScreenRect();
  if (row.top < view.top) return EDGE_LEADING;
  if (row.bottom > view.bottom) return EDGE_TRAILING;
  return std::nullopt;
}

void COptionList::MoveFocus(int index) {
  if (rows_.empty()) return;
  const int before = std::exchange(focusIndex_, std::clamp(index, 0, GetRowCount() - 1));
  Highlight(focusIndex_);
  // A slide towards the previous row could carry this one out of view.
  view_->HaltFling();
  StopScrolling();
  if (const auto edge = HiddenEdgeOf(focusIndex_)) {
    ScrollIntoView(content_, rows_[focusIndex_]->GetElement(), view_->GetElement(), 0, AXIS_VERTICAL, *edge);
  }
  if (reportsHighlight_ && focusIndex_ != before && IsFocused())
    ReportEvent(EVENT_HIGHLIGHT, static_cast<uint32_t>(focusIndex_));
}

// Shows the page that begins with the nearest row hidden beyond the edge, and focuses its far end.
void COptionList::TurnPage(ScrollEdge edge) {
  const int step = edge == EDGE_LEADING ? -1 : 1;
  int index = focusIndex_;
  while (IsRow(index) && HiddenEdgeOf(index) != edge) index += step;
  if (IsRow(index)) MoveFocus(index + step * (VisibleRows() - 1));
}

void COptionList::OnFocusGained() {
  CWidget::OnFocusGained();
  MoveFocus(focusIndex_);
}

void COptionList::OnFocusLost() {
  CWidget::OnFocusLost();
  Highlight(std::nullopt);
}

// ---- Keys and reports ----

bool COptionList::OnKey(ActionCode action) {
  switch (action) {
    case ACTION_UP: MoveFocus(focusIndex_ - 1); break;
    case ACTION_DOWN: MoveFocus(focusIndex_ + 1); break;
    case ACTION_HOME: MoveFocus(0); break;
    case ACTION_END: MoveFocus(GetRowCount() - 1); break;
    case ACTION_PAGE_UP: TurnPage(EDGE_LEADING); break;
    case ACTION_PAGE_DOWN: TurnPage(EDGE_TRAILING); break;
    case ACTION_PLUS: StepSelection(1); break;
    case ACTION_MINUS: StepSelection(-1); break;
    case ACTION_ENTER: ActivateFocusedRow(); break;
    case ACTION_ESCAPE: Cancel(); break;
    case ACTION_TAB: return CWidget::OnKey(action);
    default: return false;
  }
  return true;
}

void COptionList::StepSelection(int step) {
  if (rows_.empty()) return;
  MoveFocus((focusIndex_ + step + GetRowCount()) % GetRowCount());
  selectedIndex_ = focusIndex_;

  // The list of a closed popup is not focusable, and must report all the same.
  const auto keepAlive = KeepAlive();
  const bool wasFocusable = GetElement()->IsFocusable();
  GetElement()->SetFocusable(true);
  ActivateFocusedRow();
  if (!wasFocusable) GetElement()->SetFocusable(false);
}

void COptionList::ActivateFocusedRow() {
  if (IsRow(focusIndex_)) rows_[focusIndex_]->Activate();
}

bool COptionList::IsLive() const { return HasCallback() && GetElement()->IsFocusable() && GetState() == WIDGET_NORMAL; }

void COptionList::OnRowActivated(uint32_t index) {
  if (!IsLive()) return;
  // A clicked row keeps the highlight, as one chosen by the keys does.
  if (IsRow(static_cast<int>(index))) focusIndex_ = static_cast<int>(index);
  if (GetApplication().IsDialogOpen()) {
    GetApplication().EndDialogWithRow(static_cast<uint16_t>(index));
  } else {
    SendEvent(EVENT_CLICK, index);
  }
}

void COptionList::Cancel() {
  const auto keepAlive = KeepAlive();
  if (IsLive()) SendEvent(EVENT_CANCEL);
  if (highlighted_) Highlight(selectedIndex_);
}

void COptionList::OnPointerUpOutside(const PointerEvent& event) {
  // The rows are elements of their own, so a release on one arrives here too.
  if (cancelOnOutsideRelease_ && IsLive() && !GetElement()->Contains(event.target)) SendEvent(EVENT_CANCEL);
}
