#include "post/text_view/text_frame.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "post/post_session.h"
#include "post/text/text_drawing.h"
#include "post/text/text_screen.h"
#include "post/text_view/control_map.h"

namespace {

constexpr size_t CONTROL_INDENT = 2;
constexpr uint8_t SCROLL_BAR_ATTRIBUTE = 0x71;
constexpr size_t SCROLL_BAR_ARROWS = 2;

constexpr FrameLayoutEntry FRAME_LAYOUT_80[] = {
    {FRAME_TITLE, 80, 1, 0, 0, 0x0F, 0x10},      {FRAME_MENU, 80, 1, 1, 0, 0x07, 0x10},
    {FRAME_MAIN, 51, 20, 3, 1, 0x01, 0x70},      {FRAME_HELP, 25, 9, 3, 54, 0x01, 0x70},
    {FRAME_NAV_HELP, 25, 9, 13, 54, 0x01, 0x70}, {FRAME_STATUS, 80, 1, 23, 0, 0x07, 0x10},
};
constexpr FrameLayoutEntry FRAME_LAYOUT_100[] = {
    {FRAME_TITLE, 100, 1, 0, 0, 0x0F, 0x10},      {FRAME_MENU, 100, 1, 1, 0, 0x07, 0x10},
    {FRAME_MAIN, 64, 26, 3, 1, 0x01, 0x70},       {FRAME_HELP, 32, 11, 3, 67, 0x01, 0x70},
    {FRAME_NAV_HELP, 32, 13, 16, 67, 0x01, 0x70}, {FRAME_STATUS, 100, 1, 30, 0, 0x07, 0x10},
};

}  // namespace

std::span<const FrameLayoutEntry> FrameLayout() {
  return CurrentPost().text.columns == MAX_TEXT_COLUMNS && CurrentPost().text.rows == MAX_TEXT_ROWS ? FRAME_LAYOUT_100
                                                                                                    : FRAME_LAYOUT_80;
}

const FrameLayoutEntry& FrameLayoutOf(FrameType type) {
  return *std::ranges::find(FrameLayout(), type, &FrameLayoutEntry::type);
}

TextControl* TextFrame::AddControl(const QuestionRecord& question) {
  if (!HasTextControlClass(question.controlType)) {
    ++skipped_;
    return nullptr;
  }
  auto control = CreateTextControl(question);
  if (!control) return nullptr;
  if (QuestionControl* styled = AsQuestionControl(control.get())) styled->SetStyle(layout_.type);
  return controls_.emplace_back(std::move(control)).get();
}

void TextFrame::Fill(std::unique_ptr<TextControl> control, size_t width) {
  control->SetPosition(layout_.left, layout_.top);
  control->SetDimensions(width, layout_.height);
  control->SetAttributes(layout_.foreground, layout_.background);
  controls_.push_back(std::move(control));
}

void TextFrame::Clear() {
  controls_.clear();
  focus_.reset();
  first_ = 0;
  skipped_ = 0;
}

bool TextFrame::Focus(size_t index) {
  if (IsError(controls_[index]->SetFocus(true))) return false;
  if (focus_ && *focus_ != index) FocusedControl()->SetFocus(false);
  focus_ = index;
  return true;
}

void TextFrame::FocusFrom(size_t start, Direction direction) {
  const size_t count = controls_.size();
  for (size_t distance = 0; distance < count; ++distance) {
    if (Focus((start + (direction == Direction::Down ? distance : count - distance)) % count)) return;
  }
  if (focus_) controls_[*std::exchange(focus_, std::nullopt)]->SetFocus(false);
}

size_t TextFrame::RowsOf(size_t first, size_t end) const {
  size_t rows = 0;
  for (size_t i = first; i < end; ++i) rows += controls_[i]->Height();
  return rows;
}

size_t TextFrame::EndOfWindow() const {
  size_t end = first_;
  for (size_t rows = 0; end < controls_.size(); ++end) {
    rows += controls_[end]->Height();
    if (rows > layout_.height) break;
  }
  return end;
}

void TextFrame::Arrange() {
  const size_t width = layout_.width - 2 * CONTROL_INDENT;
  for (const auto& control : controls_) {
    const ConditionState condition = EvaluateControlCondition(control->Question());
    control->SetDimensions(width, 0);
    if (condition != COND_NONE && condition != COND_GRAYOUT) continue;
    control->SetDimensions(width, std::clamp<size_t>(control->GetHeight(layout_.width), 1, layout_.height));
  }
  FocusFrom(focus_.value_or(0), Direction::Down);
  if (focus_) {
    // The lines above the first controls cannot be reached by the focus, so they come into view with it.
    first_ = RowsOf(0, *focus_ + 1) <= layout_.height && *focus_ <= first_ ? 0 : std::min(first_, *focus_);
    while (*focus_ >= EndOfWindow()) ++first_;
  }
  size_t row = layout_.top;
  for (size_t i = first_; i < controls_.size(); row += controls_[i++]->Height()) {
    controls_[i]->SetPosition(layout_.left + CONTROL_INDENT, row);
  }
}

EFI_STATUS TextFrame::Draw() {
  if (controls_.empty()) return EFI_UNSUPPORTED;
  if (IsEditing()) return FocusedControl()->Draw();
  const size_t end = EndOfWindow();
  for (size_t i = first_; i < end; ++i) {
    if (controls_[i]->Height() != 0) controls_[i]->Draw();
  }
  scrolls_ = RowsOf(0, controls_.size()) > layout_.height;
  if (scrolls_) DrawScrollBar(end);
  return EFI_SUCCESS;
}

void TextFrame::DrawScrollBar(size_t end) const {
  const size_t column = layout_.left + layout_.width - 1;
  const size_t track = layout_.height - SCROLL_BAR_ARROWS;
  const size_t total = RowsOf(0, controls_.size());
  const size_t thumbBegin = RowsOf(0, first_) * track / total;
  const size_t thumbEnd = std::max(RowsOf(0, end) * track / total, thumbBegin + 1);
  DrawRepeated(column, layout_.top, 1, TRIANGLE_UP, SCROLL_BAR_ATTRIBUTE);
  for (size_t i = 0; i < track; ++i) {
    const bool onThumb = i >= thumbBegin && i < thumbEnd;
    DrawRepeated(column, layout_.top + 1 + i, 1, onThumb ? FULL_BLOCK : LIGHT_SHADE, SCROLL_BAR_ATTRIBUTE);
  }
  DrawRepeated(column, layout_.top + layout_.height - 1, 1, TRIANGLE_DOWN, SCROLL_BAR_ATTRIBUTE);
}

void TextFrame::TurnPage(Direction direction) {
  if (direction == Direction::Up) {
    const size_t end = first_;
    while (first_ > 0 && RowsOf(first_ - 1, end) <= layout_.height) --first_;
    return FocusFrom(first_, Direction::Down);
  }
  if (EndOfWindow() < controls_.size()) first_ = EndOfWindow();
  while (first_ > 0 && RowsOf(first_ - 1, controls_.size()) <= layout_.height) --first_;
  FocusFrom(EndOfWindow() - 1, Direction::Up);
}

bool TextFrame::MoveFocus(uint32_t code) {
  const size_t last = controls_.size() - 1;
  switch (code) {
    case ACTION_UP: FocusFrom(focus_.value_or(0) + last, Direction::Up); break;
    case ACTION_DOWN: FocusFrom(focus_.value_or(last) + 1, Direction::Down); break;
    case ACTION_PAGE_UP: TurnPage(Direction::Up); break;
    case ACTION_PAGE_DOWN: TurnPage(Direction::Down); break;
    case ACTION_HOME: FocusFrom(0, Direction::Down); break;
    case ACTION_END: FocusFrom(last, Direction::Up); break;
    default: return false;
  }
  return true;
}

EFI_STATUS TextFrame::ProcessPointer(ActionRecord& action) {
  const uint32_t code = action.Code();
  if (code != ACTION_CLICK && code != ACTION_ENTER) return EFI_UNSUPPORTED;
  for (size_t i = first_, end = EndOfWindow(); i < end; ++i) {
    if (!controls_[i]->Contains(action.pointer) || !Focus(i)) continue;
    controls_[i]->ProcessAction(action);
    return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}

EFI_STATUS TextFrame::ProcessAction(ActionRecord& action) {
  if (controls_.empty()) return EFI_UNSUPPORTED;
  if (layout_.type == FRAME_MAIN && action.IsKey()) return MoveFocus(action.Code()) ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (layout_.type == FRAME_MAIN && action.kind == ActionKind::Pointer) return ProcessPointer(action);
  bool accepted = false;
  for (const auto& control : controls_) accepted |= !IsError(control->ProcessAction(action));
  return accepted ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
