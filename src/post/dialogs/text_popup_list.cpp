#include "post/dialogs/text_popup_list.h"

#include <algorithm>

#include "engine/forms/question_options.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"
#include "post/post_session.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"

namespace {

// What the largest list leaves free: columns beside its texts, and rows above and below its frame.
constexpr size_t FREE_COLUMNS = 6;
constexpr size_t FREE_ROWS = 10;
constexpr size_t TITLE_MARGINS = 7;
constexpr size_t HELP_MARGINS = 4;
constexpr size_t SCROLL_BAR_ARROWS = 2;
constexpr uint8_t DISABLED_FOREGROUND = 0x07;

std::u16string OptionalString(EFI_HII_HANDLE handle, uint16_t id) { return id != 0 ? GetHiiString(handle, id) : u""; }

}  // namespace

bool IsHiddenItem(const PopupMenuItem& item) {
  return item.type == POPUP_ITEM_HIDDEN || item.type == POPUP_ITEM_HIDDEN_CANCEL;
}

bool IsHotKeyOf(const PopupMenuItem& item, const KeyCodeData& key) {
  const PostKey& hotKey = item.hotKey;
  const bool hasHotKey = hotKey.scanCode != 0 || hotKey.character != 0 || hotKey.shiftState != 0;
  return hasHotKey && MatchKey(key, hotKey.scanCode, hotKey.character, hotKey.shiftState);
}

TextPopupList::~TextPopupList() { RestoreTextScreen(std::move(savedScreen_)); }

EFI_STATUS TextPopupList::Initialize(const QuestionRecord& question) {
  if (const EFI_STATUS status = TextPopup::Initialize(question); IsError(status)) return status;
  const QuestionOptions options = GetQuestionOptions(question);
  items_.assign(options.options.size(), {});
  for (size_t i = 0; i < items_.size(); ++i) items_[i].stringId = options.options[i].textId;
  title_ = GetHiiString(question.hiiHandle, GetQuestionPromptId(question.opcode));
  Layout(options.hiiHandle, GetStringDisplayWidth(title_));
  return EFI_SUCCESS;
}

void TextPopupList::SetItems(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId,
                             std::span<const PopupMenuItem> items) {
  isMenu_ = true;
  SetStyle(Style::Banded);
  items_.assign(items.begin(), items.end());
  title_ = OptionalString(handle, titleId);
  help_ = OptionalString(handle, helpId);
  Layout(handle, std::max(title_.empty() ? 0 : GetStringDisplayWidth(title_) + TITLE_MARGINS,
                          help_.empty() ? 0 : GetWidestLineWidth(help_) + HELP_MARGINS));
}

void TextPopupList::Layout(EFI_HII_HANDLE handle, size_t minContentWidth) {
  size_t contentWidth = minContentWidth;
  texts_.clear();
  for (const PopupMenuItem& item : items_) {
    if (IsHiddenItem(item)) break;
    texts_.push_back(OptionalString(handle, item.stringId));
    contentWidth = std::max(contentWidth, GetStringDisplayWidth(texts_.back()));
  }
  height_ = std::min(VisibleCount() + FRAME_ROWS, CurrentPost().text.rows - FREE_ROWS);
  width_ = std::min(contentWidth, CurrentPost().text.columns - FREE_COLUMNS) + SIDE_MARGINS + (Scrolls() ? 1 : 0);
  current_ = 0;

  if (savedScreen_) {
    // The list may have shrunk.
    RestoreDrawBuffer(savedScreen_);
    MarkAllRowsDirty();
  } else {
    savedScreen_ = SaveTextScreen();
  }
}

bool TextPopupList::IsSelectable(size_t index) const {
  if (index >= VisibleCount()) return false;
  return !isMenu_ || (items_[index].type == POPUP_ITEM_NORMAL && items_[index].stringId != 0);
}

void TextPopupList::SetCurrent(size_t index) {
  current_ = index < VisibleCount() ? index : 0;
  if (!IsSelectable(current_)) Step(Direction::Down);
}

void TextPopupList::SwapItems(size_t first, size_t second) {
  if (first >= VisibleCount() || second >= VisibleCount()) return;
  std::swap(items_[first], items_[second]);
  std::swap(texts_[first], texts_[second]);
}

void TextPopupList::ScrollToCurrent() {
  const size_t end = first_ + PageRows();
  if (current_ < first_ || current_ >= end + PageRows()) {
    first_ = current_;
  } else if (current_ >= end) {
    first_ = current_ + 1 - PageRows();
  }
  first_ = std::min(first_, VisibleCount() - PageRows());
}

EFI_STATUS TextPopupList::Draw() {
  TextPopup::Draw();
  ScrollToCurrent();
  for (size_t index = first_; index < first_ + PageRows(); ++index) DrawItem(index);
  if (Scrolls()) DrawScrollBar();
  return EFI_SUCCESS;
}

void TextPopupList::DrawItem(size_t index) const {
  const size_t row = row_ + 1 + index - first_;
  if (isMenu_ && items_[index].stringId == 0) {
    DrawBoxSeparator(column_, row, width_);
    // The line ends at the scroll bar.
    if (Scrolls()) DrawRepeated(column_ + width_ - 1, row, 1, BOX_VERTICAL, KEEP_ATTRIBUTE);
    return;
  }
  uint8_t attribute = index == current_ ? HIGHLIGHT_ATTRIBUTE : Attribute();
  if (items_[index].type == POPUP_ITEM_DISABLED) attribute = DISABLED_FOREGROUND | background_;
  const size_t room = width_ - SIDE_MARGINS - (Scrolls() ? 1 : 0);
  DrawStringAt(column_ + SIDE_MARGINS / 2, row, CutToColumns(texts_[index], room), attribute);
}

void TextPopupList::DrawScrollBar() const {
  const size_t column = column_ + width_ - 2;
  const size_t track = PageRows() - SCROLL_BAR_ARROWS;
  // However long the list is, the thumb keeps one cell on the track.
  const size_t thumbBegin = std::min(first_ * PageRows() / VisibleCount(), track - 1);
  const size_t thumbEnd = std::max((first_ + PageRows() - 1) * PageRows() / VisibleCount(), thumbBegin + 1);

  DrawRepeated(column, row_ + 1, 1, TRIANGLE_UP, Attribute());
  for (size_t i = 0; i < track; ++i) {
    DrawRepeated(column, row_ + 2 + i, 1, i >= thumbBegin && i < thumbEnd ? FULL_BLOCK : LIGHT_SHADE, Attribute());
  }
  DrawRepeated(column, row_ + PageRows(), 1, TRIANGLE_DOWN, Attribute());
}

EFI_STATUS TextPopupList::ProcessAction(ActionRecord& action) {
  if (!action.IsKey()) return EFI_UNSUPPORTED;
  const uint32_t code = action.Code();
  switch (code) {
    case ACTION_UP: Step(Direction::Up); break;
    case ACTION_DOWN: Step(Direction::Down); break;
    case ACTION_ESCAPE: Notify(CancelRecord{}); break;
    case ACTION_ENTER:
      if (IsSelectable(current_)) Notify(ListChoiceRecord{static_cast<uint16_t>(current_)});
      break;
    default:
      if (isMenu_) return ChooseByHotKey(action.key);
      if (code != ACTION_PAGE_UP && code != ACTION_PAGE_DOWN) return EFI_UNSUPPORTED;
      Page(code == ACTION_PAGE_UP ? Direction::Up : Direction::Down);
  }
  return EFI_SUCCESS;
}

void TextPopupList::Step(Direction direction) {
  const size_t count = VisibleCount();
  for (size_t distance = 1; distance < count; ++distance) {
    const size_t index = (current_ + (direction == Direction::Down ? distance : count - distance)) % count;
    if (IsSelectable(index)) {
      current_ = index;
      return;
    }
  }
}

void TextPopupList::Page(Direction direction) {
  if (VisibleCount() == 0) return;
  const size_t distance = PageRows() - 1;
  current_ = direction == Direction::Up ? current_ - std::min(current_, distance)
                                        : std::min(current_ + distance, VisibleCount() - 1);
}

EFI_STATUS TextPopupList::ChooseByHotKey(const KeyCodeData& key) {
  for (size_t distance = 0; distance < items_.size(); ++distance) {
    const size_t index = (current_ + distance) % items_.size();
    const bool hidden = items_[index].type == POPUP_ITEM_HIDDEN;
    if (!(hidden || IsSelectable(index)) || !IsHotKeyOf(items_[index], key)) continue;
    if (!hidden) current_ = index;
    Notify(ListChoiceRecord{static_cast<uint16_t>(index)});
    return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}
