// The controls whose value is made of the question's options.
#pragma once

#include "post/text_view/question_control.h"

// Also shows a checkbox.
class OneOfControl : public QuestionControl {
 protected:
  std::optional<std::u16string> Value() const override;
  void Activate() override;
  bool HandleKey(const ActionRecord& action) override;

 private:
  void Choose(uint64_t value);
  void MoveInOrder(bool up);
};

class OrderedListControl : public OneOfControl {
 protected:
  std::optional<std::u16string> Value() const override;
  void Activate() override;
  bool HandleKey(const ActionRecord&) override { return false; }
  bool InterceptPopupAction(const ActionRecord& action) override;

 private:
  std::vector<uint64_t> ReadOrder() const;
  void WriteOrder();
  void Swap(size_t first, size_t second);

  // While the popup is open: it, and the values of its rows.
  TextPopupList* list_ = nullptr;
  std::vector<uint64_t> order_;
};
