// Edits a number, a string or a password as text. It needs value data for its limits: RangeData for a number,
// SingleData for the length of a text.
//
// It reports EVENT_EDIT_BEGIN before a change, and EVENT_CLICK with the value on Enter. A password's keys go to the
// owner one by one, as PasswordKey under their action code; its text is reported only with ATTR_REPORT_PASSWORD.
#pragma once

#include "gui/text/label.h"
#include "gui/widgets/common/leaf_widget.h"

class CEditBox : public CLeafWidget {
 public:
  explicit CEditBox(CElement& parent);
  ~CEditBox() override;

  CLabel* GetLabel() const { return label_; }
  CElement* GetContentElement() override { return label_->GetElement(); }
  const std::u16string& GetEditText() const { return editText_; }
  bool IsTyping() const { return typing_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(const TypedValue& value) override;
  void UpdateAppearance() override;

  bool OnKey(ActionCode action) override;
  void OnClick(const PointerEvent& event) override;
  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool IsNumber() const { return IsNumberKind(GetValueKind()); }
  bool IsString() const { return GetValueKind() == VALUE_STRING; }
  bool IsPassword() const { return GetValueKind() == VALUE_PASSWORD; }
  RangeData GetRange() const;
  size_t MaxLength() const;
  bool IsFull() const { return editText_.size() >= MaxLength(); }
  bool IsEditable() const { return IsActive() && !GetValue().IsEmpty() && MaxLength() != 0; }
  std::optional<uint64_t> ParseNumber(std::u16string_view text) const;

  void RestoreEditText();
  void ShowEditText();
  size_t FirstShownCharacter(std::u16string_view text) const;
  void ShowNumber(uint64_t value);
  std::u16string Padded(std::u16string text) const;

  bool TypeSpace();
  bool TypeBackspace();
  bool TypeCharacter(ActionCode action);
  bool TypePasswordCharacter(ActionCode action);
  char16_t OfferPasswordKey(ActionCode action);
  void Append(char16_t character);
  bool OnPlusOrMinus(ActionCode action);
  void StepNumber(ActionCode action);

  void Commit();
  void CommitPendingChange();
  void CommitPassword();
  void CommitString();
  void CommitEditValue();

  CLabel* label_;
  std::u16string displayText_;  // the bound value, which a refused edit returns to
  std::u16string editText_;
  bool commitOnChange_ = false;  // the first key also replaces the shown value
  bool reportPassword_ = false;
  bool zeroPad_ = false;
  bool typing_ = false;
};
