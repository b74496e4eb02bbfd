// A popup that shows a message above a row of buttons or a progress bar. It reports an AnswerRecord.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/post_services.h"
#include "post/dialogs/text_memo.h"
#include "post/dialogs/text_popup.h"
#include "post/text/text_screen.h"

class TextMessageBox : public TextPopup {
 public:
  // The category selects the colours.
  explicit TextMessageBox(uint32_t category = 0);
  // Restores the screen only over the graphical front end; elsewhere the box stays visible until it is overdrawn.
  ~TextMessageBox() override;

  using TextPopup::Initialize;
  // Sizes the box for its texts, so a help text has to be set first.
  void Initialize(std::u16string_view title, std::u16string_view message);
  // A MessageBoxType, with the message's TextAlignment in the high nibble. Follows Initialize.
  void SetType(uint8_t type, std::vector<std::u16string> customButtons = {});
  // Keeps the box's size.
  void SetMessage(std::u16string_view message) { memo_.SetText(message); }
  void SetProgress(uint64_t percent);

  bool HasButtonRow() const { return type_ != MESSAGE_BOX_NO_BUTTONS; }

  // Also flushes the screen.
  EFI_STATUS Draw() override;
  EFI_STATUS ProcessAction(ActionRecord& action) override;

 private:
  void Layout(size_t width);
  size_t ButtonRowWidth() const;
  void DrawButtons() const;
  void DrawProgress() const;

  TextMemo memo_;
  SavedTextScreen savedScreen_;
  uint8_t type_ = MESSAGE_BOX_NO_BUTTONS;
  std::vector<std::u16string> buttons_;
  uint8_t selected_ = 0;
  uint32_t percent_ = 0;
};
