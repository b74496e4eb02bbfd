// A text object that has a place and colours on the screen, and usually shows a question.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/setup_data/records.h"
#include "post/dialogs/text_object.h"

// What a greyed-out control draws with in place of its own foreground.
inline constexpr uint8_t GRAYED_FOREGROUND = 0x08;

class TextControl : public TextObject {
 public:
  // Keeps a copy of the question. EFI_UNSUPPORTED for one that has no opcode or is not visible. The popups that
  // dialogs use have a second way to initialise, from plain texts.
  virtual EFI_STATUS Initialize(const QuestionRecord& question);

  virtual EFI_STATUS SetFocus(bool) { return EFI_UNSUPPORTED; }
  virtual void SetPosition(size_t column, size_t row);
  virtual void SetDimensions(size_t width, size_t height);
  // A zero keeps the colour as it is.
  virtual void SetAttributes(uint8_t foreground, uint8_t background);
  // The rows that the control needs in a frame of that width; 0 stands for no frame.
  virtual size_t GetHeight(size_t frameWidth) = 0;

  const QuestionRecord& Question() const { return question_; }
  size_t Column() const { return column_; }
  size_t Row() const { return row_; }
  size_t Width() const { return width_; }
  size_t Height() const { return height_; }
  uint8_t Attribute() const { return foreground_ | background_; }
  bool HasFocus() const { return focused_; }
  // Whether the control holds a change that is not committed yet.
  bool IsEditing() const { return editing_; }
  bool Contains(const TextPointerRecord& pointer) const;

 protected:
  void MarkOwnRowsDirty() const;

  QuestionRecord question_;
  size_t column_ = 0;
  size_t row_ = 0;
  size_t width_ = 0;
  size_t height_ = 0;
  uint8_t foreground_ = 0;
  uint8_t background_ = 0;  // In the high nibble, as in an attribute.
  bool focused_ = false;
  bool editing_ = false;
};
