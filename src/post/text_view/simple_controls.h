// The controls that have no value to edit.
#pragma once

#include "post/text_view/question_control.h"

class SubtitleControl : public QuestionControl {
 protected:
  void Activate() override { Notify(CancelRecord{}); }
};

class ResetButtonControl : public QuestionControl {
 protected:
  void Activate() override;
};

class ActionControl : public QuestionControl {
 protected:
  void Activate() override;
  void Refresh() override;
};

class TextItemControl : public QuestionControl {
 public:
  EFI_STATUS Initialize(const QuestionRecord& question) override;
  EFI_STATUS SetFocus(bool) override { return EFI_UNSUPPORTED; }
  void SetTexts(std::u16string prompt, std::u16string text);

 protected:
  std::optional<std::u16string> Value() const override;
  uint8_t ValueAttribute() const override { return Attribute(); }
  // The texts are read at every draw.
  void Refresh() override {}

 private:
  std::optional<std::u16string> text_;
};

// Reports a PageSwitchRecord. Its style: 0 shows a marker before the prompt, 1 also "[Press Enter]" as its value, 2
// neither.
class SubmenuControl : public QuestionControl {
 public:
  EFI_STATUS Draw() override;

 protected:
  std::optional<std::u16string> Value() const override;
  void Activate() override;
};
