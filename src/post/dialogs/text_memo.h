// Word-wrapped text of several lines, with a scroll bar if asked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "post/dialogs/text_control.h"
#include "post/text/text_drawing.h"

class TextMemo : public TextControl {
 public:
  // Shows the title string of the question's FORM, SUBTITLE or FORM_SET opcode, read anew for every draw.
  EFI_STATUS Initialize(const QuestionRecord& question) override;
  // Shows this text instead. A memo that has no question needs no Initialize.
  void SetText(std::u16string_view text) { text_ = text; }
  EFI_STATUS SetMemoStyle(TextAlignment alignment);
  // The scroll bar takes the column right of the memo.
  void EnableScrolling() { scrolls_ = true; }

  EFI_STATUS Draw() override;
  EFI_STATUS ProcessAction(ActionRecord& action) override;
  EFI_STATUS SetCallback(Callback) override { return EFI_UNSUPPORTED; }
  size_t GetHeight(size_t frameWidth) override;

 private:
  std::u16string Text() const;
  void DrawScrollBar(size_t lineCount) const;

  std::optional<std::u16string> text_;
  TextAlignment alignment_ = TextAlignment::Left;
  bool scrolls_ = false;
  size_t firstLine_ = 0;
  uint8_t refreshCountdown_ = 0;
};
