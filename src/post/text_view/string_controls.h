// The controls whose value is typed into a popup.
#pragma once

#include "post/text_view/question_control.h"

class StringControl : public QuestionControl {
 protected:
  std::optional<std::u16string> Value() const override;
  void Activate() override;
};

// Reports a PasswordValueRecord with the text as typed.
class PasswordControl : public QuestionControl {
 public:
  ~PasswordControl() override;

 protected:
  std::optional<std::u16string> Value() const override;
  void Activate() override;

 private:
  bool IsSet() const;
  bool Matches(const std::u16string& password) const;
  void Ask(uint16_t titleId, void (PasswordControl::*next)(const std::u16string& password));
  void OnCurrentPassword(const std::u16string& password);
  void OnNewPassword(const std::u16string& password);
  void OnConfirmation(const std::u16string& password);
  void Commit(const std::u16string& password);

  std::u16string unconfirmed_;
};

// Whether the cached value of the control's STRING question is not empty.
bool IsStringControlNonEmpty(const TextControl& control);
