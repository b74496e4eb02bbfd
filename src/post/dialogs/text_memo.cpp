#include "post/dialogs/text_memo.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/setup_data/question_ifr.h"
#include "post/text/text_metrics.h"
#include "post/text/text_screen.h"

namespace {

constexpr uint8_t SCROLL_BAR_ATTRIBUTE = 0x71;
constexpr size_t SCROLL_BAR_ARROWS = 2;
constexpr size_t FRAME_MARGINS = 4;

}  // namespace

EFI_STATUS TextMemo::Initialize(const QuestionRecord& question) {
  if (const EFI_STATUS status = TextControl::Initialize(question); IsError(status)) return status;
  GetColorSchemeHook({.plainBackground = &background_});
  foreground_ = 0;
  alignment_ = TextAlignment::Left;
  firstLine_ = 0;
  refreshCountdown_ = question.RefreshInterval();
  return EFI_SUCCESS;
}

EFI_STATUS TextMemo::SetMemoStyle(TextAlignment alignment) {
  if (alignment > TextAlignment::Right) return EFI_INVALID_PARAMETER;
  alignment_ = alignment;
  return EFI_SUCCESS;
}

std::u16string TextMemo::Text() const {
  if (text_) return *text_;
  return question_.opcode ? GetHiiString(question_.hiiHandle, GetTitleStringId(question_.opcode)) : u"";
}

size_t TextMemo::GetHeight(size_t frameWidth) {
  if (frameWidth > FRAME_MARGINS) width_ = frameWidth - FRAME_MARGINS;
  return WrapTextLines(Text(), width_).size();
}

EFI_STATUS TextMemo::Draw() {
  const auto condition = question_.condition ? EvaluateControlCondition(question_) : COND_NONE;
  if (condition != COND_NONE && condition != COND_GRAYOUT) return EFI_UNSUPPORTED;
  const uint8_t attribute = condition == COND_GRAYOUT ? GRAYED_FOREGROUND | background_ : Attribute();

  const auto lines = WrapTextLines(Text(), width_);
  const bool overflows = scrolls_ && lines.size() > height_;
  firstLine_ = overflows ? std::min(firstLine_, lines.size() - height_) : 0;
  for (size_t i = 0; i < height_; ++i) {
    DrawRepeated(column_, row_ + i, width_ + (scrolls_ ? 1 : 0), u' ', attribute);
    if (firstLine_ + i >= lines.size()) continue;
    DrawStringAligned(column_, column_ + width_, row_ + i, alignment_, lines[firstLine_ + i], attribute);
  }
  MarkOwnRowsDirty();
  if (overflows) {
    DrawScrollBar(lines.size());
    FlushTextScreen();
  }
  return lines.empty() ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

void TextMemo::DrawScrollBar(size_t lineCount) const {
  if (height_ < SCROLL_BAR_ARROWS) return;
  const size_t column = column_ + width_;
  const size_t track = height_ - SCROLL_BAR_ARROWS;
  const size_t thumbExtra = track * (height_ - 1) / lineCount;
  const size_t thumbStart = (track - thumbExtra) * firstLine_ / (lineCount - height_ + 1);

  DrawRepeated(column, row_, 1, TRIANGLE_UP, SCROLL_BAR_ATTRIBUTE);
  for (size_t i = 0; i < track; ++i) {
    const bool onThumb = i >= thumbStart && i <= thumbStart + thumbExtra;
    DrawRepeated(column, row_ + 1 + i, 1, onThumb ? FULL_BLOCK : LIGHT_SHADE, SCROLL_BAR_ATTRIBUTE);
  }
  DrawRepeated(column, row_ + height_ - 1, 1, TRIANGLE_DOWN, SCROLL_BAR_ATTRIBUTE);
}

EFI_STATUS TextMemo::ProcessAction(ActionRecord& action) {
  if (action.kind == ActionKind::Timer && refreshCountdown_ != 0 && --refreshCountdown_ == 0) {
    refreshCountdown_ = question_.RefreshInterval();
    return EFI_SUCCESS;
  }
  if (scrolls_ && action.IsKey()) {
    const uint32_t code = action.Code();
    if (code == ACTION_SCROLL_UP && firstLine_ != 0) --firstLine_;
    if (code == ACTION_SCROLL_DOWN) ++firstLine_;
    if (code == ACTION_SCROLL_UP || code == ACTION_SCROLL_DOWN) Draw();
  }
  // The scroll keys are letters too, and stay available to the focused control.
  return EFI_UNSUPPORTED;
}
