// The controls whose value is typed in place.
#pragma once

#include "post/text_view/question_control.h"

class EditControlBase : public QuestionControl {
 protected:
  virtual std::u16string StoredText() const = 0;
  virtual bool Accepts(char16_t character) const = 0;
  virtual void CommitText(std::u16string_view text) = 0;

  std::optional<std::u16string> Value() const override;
  uint8_t ValueAttribute() const override;
  void Activate() override;
  // The first character starts a new text. An edit takes every key until Enter or Escape ends it.
  bool HandleKey(const ActionRecord& action) override;

  std::u16string text_;

 private:
  size_t MaxLength() const;
};

class NumericControl : public EditControlBase {
 public:
  EFI_STATUS Draw() override;
  EFI_STATUS ProcessAction(ActionRecord& action) override;

 protected:
  std::u16string StoredText() const override;
  bool Accepts(char16_t character) const override;
  void CommitText(std::u16string_view text) override;
  bool HandleKey(const ActionRecord& action) override;

 private:
  // Holds every signed and every unsigned 64-bit value.
  __extension__ using Number = __int128;

  uint8_t Display() const;
  unsigned Base() const;
  size_t ValueWidth() const;
  Number FromStored(uint64_t value) const;
  // False when the number is out of range.
  bool Store(Number number);
};
