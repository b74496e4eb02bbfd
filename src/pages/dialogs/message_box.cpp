#include "pages/dialogs/message_box.h"

#include "engine/hii/hii_strings.h"
#include "gui/core/application.h"
#include "pages/dialogs/dialog.h"
#include "strings/post_dialogs.h"

namespace {

std::function<void()> CloseAndRun(std::function<void()> action) {
  return [action = std::move(action)] {
    GoBackToPreviousPage();
    if (action) action();
  };
}

}  // namespace

MessageBoxAnswer RunMessageBox(std::u16string_view title, std::u16string_view text, uint8_t mode) {
  MessageBoxAnswer answer = ANSWER_CANCEL;
  Dialog dialog(title, text);
  MenuNode& first = dialog.AddButton(mode == MESSAGE_BOX_YES_NO ? STR_YES : STR_OK, [&answer] {
    answer = ANSWER_OK;
    Dialog::End();
  });
  if (mode != MESSAGE_BOX_OK) dialog.AddButton(mode == MESSAGE_BOX_YES_NO ? STR_NO : STR_CANCEL, Dialog::End);
  dialog.RunModal(&first);
  return answer;
}

MessageBoxAnswer MessageBoxIds(uint16_t titleId, uint16_t textId, uint8_t mode) {
  return MessageBoxIdText(titleId, GetHiiString(textId), mode);
}

MessageBoxAnswer MessageBoxIdText(uint16_t titleId, std::u16string_view text, uint8_t mode) {
  return RunMessageBox(GetHiiString(titleId), text, mode);
}

EFI_STATUS EFIAPI GuiMessageBox(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* answer) {
  const MessageBoxAnswer given = RunMessageBox(title ? title : u"", message ? message : u"", type);
  if (answer) *answer = given;
  return EFI_SUCCESS;
}

void ShowConfirmDialog(std::u16string_view title, std::u16string_view text, std::function<void()> onOk,
                       std::function<void()> onCancel) {
  Dialog dialog(title, text);
  MenuNode& ok = dialog.AddButton(STR_OK, CloseAndRun(std::move(onOk)));
  dialog.AddButton(STR_CANCEL, CloseAndRun(std::move(onCancel)));
  ShowDialogPage(dialog.Finish(), &ok);
}

void ShowConfirmDialog(uint16_t titleId, uint16_t textId, std::function<void()> onOk, std::function<void()> onCancel) {
  ShowConfirmDialog(GetHiiString(titleId), GetHiiString(textId), std::move(onOk), std::move(onCancel));
}

void ConfirmAction(std::u16string_view title, std::u16string_view text, std::function<void()> onOk) {
  ShowConfirmDialog(title, text, std::move(onOk));
  CApplication& application = GetApplication();
  application.ClearFocusAll(application.GetFocusItem(FOCUS_CURRENT));
}

void ConfirmAction(uint16_t titleId, uint16_t textId, std::function<void()> onOk) {
  ConfirmAction(GetHiiString(titleId), GetHiiString(textId), std::move(onOk));
}
