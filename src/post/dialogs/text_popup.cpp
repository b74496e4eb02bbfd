#include "post/dialogs/text_popup.h"

#include <algorithm>

#include "engine/interfaces/hooks.h"
#include "post/post_session.h"
#include "post/text/color_escape.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"
#include "post/text/text_screen.h"

namespace {

// A frame row and the title's own.
constexpr size_t TITLE_BAND_ROWS = 2;

bool HasOpcode(const QuestionRecord& question, uint8_t opcode) {
  return question.opcode && question.opcode->OpCode == opcode;
}

}  // namespace

TextPopup::TextPopup() { GetColorSchemeHook({.popupForeground = &foreground_, .popupBackground = &background_}); }

size_t TextPopup::BandRows() const { return style_ == Style::Banded && !title_.empty() ? TITLE_BAND_ROWS : 0; }

void TextPopup::Centre() {
  SetPosition((CurrentPost().text.columns - std::min(width_, CurrentPost().text.columns)) / 2,
              std::max((CurrentPost().text.rows - std::min(height_, CurrentPost().text.rows)) / 2, BandRows()));
}

EFI_STATUS TextPopup::Draw() {
  Centre();
  if (style_ == Style::Banded) {
    DrawBanded();
  } else {
    DrawShadowed();
  }
  return EFI_SUCCESS;
}

void TextPopup::DrawCaption(size_t row, std::u16string_view text) const {
  if (text.empty() || width_ <= SIDE_MARGINS) return;
  DrawStringAligned(0, CurrentPost().text.columns, row, TextAlignment::Centre,
                    u" " + EllipsizeToColumns(text, width_ - SIDE_MARGINS) + u" ", KEEP_ATTRIBUTE);
}

void TextPopup::DrawShadowed() {
  DrawPopupBox(column_, row_, width_, height_, Attribute(), BoxFrame::Lines, BoxShadow::Drop);
  DrawQuestionTitle();
  MarkRowsDirty(row_, row_ + height_);
}

void TextPopup::DrawQuestionTitle() const {
  const bool isString = HasOpcode(question_, EFI_IFR_STRING_OP);
  const bool plain = isString || HasOpcode(question_, EFI_IFR_REF_OP) || question_.controlType == CONTROL_TYPE_POPUP;
  const std::u16string title = plain ? StripColorEscapes(title_) : title_;
  if (isString || HasOpcode(question_, EFI_IFR_PASSWORD_OP)) {
    DrawWrappedText(column_ + SIDE_MARGINS / 2, row_, WrappedTitleWidth(), height_, title, KEEP_ATTRIBUTE);
  } else {
    DrawCaption(row_, title);
  }
}

void TextPopup::DrawBanded() {
  const size_t top = row_ - BandRows();
  const size_t helpRow = row_ + height_;
  // The help gives way where the screen ends: its closing frame row and the screen's last row must stay free.
  auto helpLines = SplitTextLines(help_);
  helpLines.resize(
      std::min(helpLines.size(), CurrentPost().text.rows - std::min(CurrentPost().text.rows, helpRow + 2)));
  const size_t bottom = helpLines.empty() ? helpRow - 1 : helpRow + helpLines.size();

  DrawPopupBox(column_, top, width_, bottom - top + 1, Attribute(), BoxFrame::Lines, BoxShadow::None);
  if (top != row_) {
    DrawCaption(top + 1, title_);
    DrawBoxSeparator(column_, row_, width_);
  }
  if (!helpLines.empty()) DrawBoxSeparator(column_, helpRow - 1, width_);
  for (size_t i = 0; i < helpLines.size(); ++i) DrawCaption(helpRow + i, helpLines[i]);
  MarkRowsDirty(top, bottom);
}
