// One form as the text view shows it: six frames, of which the main one holds the form's controls.
#pragma once

#include <deque>

#include "post/dialogs/text_memo.h"
#include "post/text_view/menu_bar_control.h"
#include "post/text_view/text_frame.h"

class TextPage : public TextObject {
 public:
  explicit TextPage(uint16_t pageIndex);

  // Has the controls made anew before the next draw, with the focus on that question or else on the first. It is safe
  // to call from one of them.
  void Invalidate(uint16_t focusQuestionId = 0);
  TextFrame& MainFrame() const { return *main_; }
  MenuBarControl& MenuBar() const { return *menuBar_; }
  // A key of this page alone, offered what the frames leave unless the page is modal.
  void AddHotKey(std::unique_ptr<TextObject> key) { hotKeys_.push_back(std::move(key)); }

  EFI_STATUS Draw() override;
  EFI_STATUS ProcessAction(ActionRecord& action) override;

 private:
  TextMemo* AddMemo(TextFrame& frame);
  void FillMainFrame();
  void UpdateTexts();
  bool IsHeldByInconsistency(const ActionRecord& action) const;

  const uint16_t pageIndex_;
  std::deque<TextFrame> frames_;
  TextFrame* main_ = nullptr;
  MenuBarControl* menuBar_ = nullptr;
  TextMemo* title_ = nullptr;
  TextMemo* help_ = nullptr;
  TextMemo* legend_ = nullptr;
  TextMemo* status_ = nullptr;
  std::vector<std::unique_ptr<TextObject>> hotKeys_;
  bool filled_ = false;
  uint16_t focusQuestionId_ = 0;
};

inline bool IsFocusedControlEditing(const TextPage& page) { return page.MainFrame().IsEditing(); }
