#include "post/dialogs/text_message_box.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/support/post_status.h"
#include "engine/support/print.h"
#include "post/logo/post_graphics.h"
#include "post/post_session.h"
#include "post/text/text_metrics.h"
#include "strings/post_dialogs.h"

namespace {

constexpr size_t MAX_WIDTH = 45;
constexpr size_t HELP_MARGINS = 8;
constexpr size_t SIDE_FRAMES = 2;
// The frame and an empty row, above the message and below it.
constexpr size_t MESSAGE_MARGIN_ROWS = 4;
// A separator and the buttons or the bar.
constexpr size_t BUTTON_ROWS = 2;
constexpr size_t MAX_STANDARD_LABEL_WIDTH = 10;
constexpr uint8_t ESCAPE_ANSWER = 1;
constexpr uint8_t BAR_FOREGROUND = 0x03;
constexpr uint32_t COMPLETE = 100;

uint8_t CategoryAttribute(uint32_t category) {
  constexpr uint8_t ATTRIBUTES[] = {0x1F, 0x71, 0x1F, 0x2F, 0x4F, 0x4F, 0x7F, 0x7F};
  return ATTRIBUTES[category < std::size(ATTRIBUTES) ? category : 0];
}

std::u16string StandardLabel(uint16_t id) {
  return std::u16string(CutToColumns(GetHiiString(id), MAX_STANDARD_LABEL_WIDTH));
}

std::vector<std::u16string> StandardButtons(uint8_t type) {
  switch (type) {
    case MESSAGE_BOX_NO_BUTTONS:
    case MESSAGE_BOX_PROGRESS: return {};
    case MESSAGE_BOX_OK_CANCEL: return {StandardLabel(STR_OK), StandardLabel(STR_CANCEL)};
    case MESSAGE_BOX_YES_NO: return {StandardLabel(STR_YES), StandardLabel(STR_NO)};
    default: return {StandardLabel(STR_OK)};
  }
}

// The bar uses as many cells as lets each stand for a whole number of percent, give or take two in all.
size_t FilledCells(size_t room, uint32_t percent) {
  if (percent == COMPLETE) return room;
  size_t cells = room;
  while (COMPLETE % cells != 0 && (COMPLETE - 1) % cells != 0 && (COMPLETE - 2) % cells != 0) --cells;
  const size_t percentPerCell = COMPLETE / cells;
  return std::min((percent + percentPerCell - 1) / percentPerCell, cells);
}

}  // namespace

TextMessageBox::TextMessageBox(uint32_t category) {
  foreground_ = CategoryAttribute(category) & 0x0F;
  background_ = CategoryAttribute(category) & 0xF0;
  memo_.SetAttributes(foreground_, background_);
  memo_.SetMemoStyle(TextAlignment::Centre);
}

TextMessageBox::~TextMessageBox() {
  if (Post.status == POST_STATUS_FRONT_END) RestoreTextScreen(std::move(savedScreen_));
}

void TextMessageBox::Initialize(std::u16string_view title, std::u16string_view message) {
  title_ = title.empty() ? u" " : title;
  memo_.SetText(message);

  size_t width = std::max(GetWidestLineWidth(message), GetStringDisplayWidth(title_)) + SIDE_MARGINS;
  if (const size_t helpWidth = GetStringDisplayWidth(help_); helpWidth + SIDE_MARGINS > width) {
    width = helpWidth + HELP_MARGINS;
  }
  Layout(width);

  if (Post.status == POST_STATUS_FRONT_END) savedScreen_ = SaveTextScreen();
  if (Post.status == POST_STATUS_BOOTING) {
    ClearGraphicsScreen();
    ClearTextScreen();
  }
}

void TextMessageBox::SetType(uint8_t type, std::vector<std::u16string> customButtons) {
  type_ = type & 0x0F;
  memo_.SetMemoStyle(static_cast<TextAlignment>(type >> 4));
  buttons_ = type_ == MESSAGE_BOX_CUSTOM ? std::move(customButtons) : StandardButtons(type_);
  selected_ = 0;
  Layout(std::max(width_, ButtonRowWidth()));
}

void TextMessageBox::SetProgress(uint64_t percent) { percent_ = std::min<uint64_t>(percent, COMPLETE); }

// A message too long for the screen loses its end rather than its buttons.
void TextMessageBox::Layout(size_t width) {
  width = std::min(width, MAX_WIDTH);
  const size_t otherRows = MESSAGE_MARGIN_ROWS + (HasButtonRow() ? BUTTON_ROWS : 0);
  memo_.SetDimensions(width - SIDE_FRAMES, 0);
  const size_t lines = std::min(memo_.GetHeight(0), CurrentPost().text.rows - 1 - otherRows);
  memo_.SetDimensions(width - SIDE_FRAMES, lines + 1);
  SetDimensions(width, lines + otherRows);
}

// The width below which the labels would touch each other or the frame.
size_t TextMessageBox::ButtonRowWidth() const {
  size_t widest = type_ == MESSAGE_BOX_PROGRESS ? std::u16string_view(u"100%").size() : 0;
  for (const std::u16string& label : buttons_) widest = std::max(widest, GetStringDisplayWidth(label));
  if (type_ == MESSAGE_BOX_CUSTOM) return buttons_.size() * (widest + SIDE_FRAMES);
  return buttons_.size() == 2 ? 3 * (widest + 2) : widest + SIDE_MARGINS;
}

EFI_STATUS TextMessageBox::Draw() {
  TextPopup::Draw();
  if (HasButtonRow()) DrawBoxSeparator(column_, row_ + height_ - 1 - BUTTON_ROWS, width_);
  if (type_ == MESSAGE_BOX_PROGRESS) DrawProgress();
  DrawButtons();
  memo_.SetPosition(column_ + 1, row_ + MESSAGE_MARGIN_ROWS / 2);
  memo_.Draw();
  if (type_ == MESSAGE_BOX_NO_BUTTONS || type_ == MESSAGE_BOX_PROGRESS) DrawCaption(row_ + height_ - 1, help_);
  FlushTextScreen();
  return EFI_SUCCESS;
}

void TextMessageBox::DrawButtons() const {
  const size_t row = row_ + height_ - BUTTON_ROWS;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const uint8_t attribute = i == selected_ ? HIGHLIGHT_ATTRIBUTE : Attribute();
    if (type_ != MESSAGE_BOX_CUSTOM && buttons_.size() == 2) {
      DrawStringAt(column_ + (i + 1) * (width_ / 3) - 2, row, buttons_[i], attribute);
      continue;
    }
    const size_t share = width_ / buttons_.size();
    const size_t left = column_ + i * share;
    DrawStringAligned(left + 1, left + share - 1, row, TextAlignment::Centre, buttons_[i], attribute);
  }
}

void TextMessageBox::DrawProgress() const {
  const size_t row = row_ + height_ - BUTTON_ROWS;
  DrawRepeated(column_ + 1, row, FilledCells(width_ - SIDE_FRAMES, percent_), FULL_BLOCK, background_ | BAR_FOREGROUND);
  DrawStringAligned(column_, column_ + width_, row - 1, TextAlignment::Centre, Format(u"%d%%", percent_),
                    KEEP_ATTRIBUTE);
}

EFI_STATUS TextMessageBox::ProcessAction(ActionRecord& action) {
  if (!action.IsKey()) return EFI_UNSUPPORTED;
  switch (action.Code()) {
    case ACTION_LEFT:
      if (selected_ != 0) --selected_;
      return Draw();
    case ACTION_RIGHT:
      if (selected_ + 1u < buttons_.size()) ++selected_;
      return Draw();
    case ACTION_ENTER:
      if (HasButtonRow()) Notify(AnswerRecord{selected_});
      break;
    case ACTION_ESCAPE:
      selected_ = ESCAPE_ANSWER;
      Notify(AnswerRecord{ESCAPE_ANSWER});
      action = {};
      break;
  }
  return EFI_SUCCESS;
}
