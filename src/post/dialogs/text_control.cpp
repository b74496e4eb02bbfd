#include "post/dialogs/text_control.h"

#include "post/text/text_screen.h"

EFI_STATUS TextControl::Initialize(const QuestionRecord& question) {
  if (!question.opcode || !question.HasFlag(QUESTION_FLAG_VISIBLE)) return EFI_UNSUPPORTED;
  question_ = question;
  return EFI_SUCCESS;
}

void TextControl::SetPosition(size_t column, size_t row) {
  column_ = column;
  row_ = row;
}

void TextControl::SetDimensions(size_t width, size_t height) {
  width_ = width;
  height_ = height;
}

void TextControl::SetAttributes(uint8_t foreground, uint8_t background) {
  if (foreground != 0) foreground_ = foreground;
  if (background != 0) background_ = background;
}

bool TextControl::Contains(const TextPointerRecord& pointer) const {
  return pointer.column >= column_ && pointer.column < column_ + width_ && pointer.row >= row_ &&
         pointer.row < row_ + height_;
}

void TextControl::MarkOwnRowsDirty() const {
  if (height_ != 0) MarkRowsDirty(row_, row_ + height_ - 1);
}
