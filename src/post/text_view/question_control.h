// What all controls of the text view share: a prompt with an optional value beside it, the focus, the refresh
// countdown, a popup while one is open, and the way in which a change reaches the cache and the question's driver.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/interfaces/hooks.h"
#include "post/dialogs/text_control.h"
#include "post/dialogs/text_popup_edit.h"
#include "post/dialogs/text_popup_list.h"

// Handler of HOOK_PREPARE_SETUP_PAGES. From then on date and numeric controls draw nothing, numeric controls take no
// keys, date and time controls take no pointer actions, and Enter writes no date.
void PatchTextControlClasses();
bool TextControlClassesPatched();

class QuestionControl : public TextControl {
 public:
  using TextSource = std::function<std::u16string()>;

  EFI_STATUS Initialize(const QuestionRecord& question) override;
  EFI_STATUS SetFocus(bool focused) override;
  size_t GetHeight(size_t frameWidth) override;
  EFI_STATUS Draw() override;
  EFI_STATUS ProcessAction(ActionRecord& action) override;

  // For the entries of a list, whose names are known only at run time.
  void SetPrompt(TextSource prompt) { prompt_ = std::move(prompt); }
  void SetHelp(TextSource help) { help_ = std::move(help); }
  std::u16string Help() const;
  // The frame gives its type; what it changes is the control's own.
  void SetStyle(uint32_t style) { style_ = style; }

 protected:
  static constexpr size_t VALUE_COLUMN = 24;

  struct Colors {
    uint8_t plainForeground, focusForeground, focusBackground;
    uint8_t valueForeground, focusedValueForeground, editForeground, editBackground;
  };

  virtual std::u16string Prompt() const;
  // Nothing for a control whose prompt takes the whole width.
  virtual std::optional<std::u16string> Value() const { return std::nullopt; }
  virtual uint8_t ValueAttribute() const;
  // Enter, or a pointer action of that meaning inside the control.
  virtual void Activate() {}
  // The other keys; false leaves the key to the frame.
  virtual bool HandleKey(const ActionRecord&) { return false; }
  // True when the popup needs no more of the action.
  virtual bool InterceptPopupAction(const ActionRecord&) { return false; }
  virtual void Refresh();

  // Runs `write` between the steps that the question's flags ask for.
  void Change(const std::function<void()>& write);
  void CommitValue(ByteSpan value);
  uint64_t ReadNumber() const;
  // The value of a STRING or PASSWORD question, padded with zeroes.
  std::u16string ReadPaddedText() const;
  bool IsWithinLengthLimits(std::u16string_view text) const;

  // `done` runs when the popup has closed, unless it was cancelled. The text is padded with zeroes, and wiped later.
  TextPopupEdit& AskText(TextPopupEdit::Type type, std::function<void(std::u16string& text)> done);
  TextPopupList& AskChoice(std::function<void(size_t index)> done);

  Colors colors_ = {};
  uint32_t style_ = 0;

 private:
  void OpenPopup(std::unique_ptr<TextPopup> popup, std::function<void()> takeResult);
  void ProcessPopupAction(ActionRecord& action);
  bool CountDown();
  size_t PromptWidth() const;

  TextSource prompt_;
  TextSource help_;
  uint8_t refreshCountdown_ = 0;
  std::unique_ptr<TextPopup> popup_;
  TextPopupEdit* edit_ = nullptr;  // The popup, when it is an edit.
  std::optional<bool> popupAccepted_;
  std::function<void()> takeResult_;
};

// A message box titled "ERROR".
void ShowTextViewError(uint16_t messageId);
