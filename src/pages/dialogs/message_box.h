// Messages and questions, and the edit box.
#pragma once

#include <functional>
#include <string_view>

#include "platform/uefi/hii_config.h"
#include "platform/uefi/post_services.h"

enum MessageBoxAnswer : uint8_t { ANSWER_OK = 0, ANSWER_CANCEL = 1 };  // also Yes and No; Escape cancels

// These wait for the answer, and return with the page beneath shown again. MESSAGE_BOX_OK has one button and
// MESSAGE_BOX_YES_NO those two; any other mode has "Ok" and "Cancel".
MessageBoxAnswer RunMessageBox(std::u16string_view title, std::u16string_view text, uint8_t mode = MESSAGE_BOX_OK);
MessageBoxAnswer MessageBoxIds(uint16_t titleId, uint16_t textId, uint8_t mode = MESSAGE_BOX_OK);
MessageBoxAnswer MessageBoxIdText(uint16_t titleId, std::u16string_view text, uint8_t mode = MESSAGE_BOX_OK);
// PostServicesProtocol::ShowMessageBox while the front end runs.
EFI_STATUS EFIAPI GuiMessageBox(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* answer);

// Asks with "Ok" and "Cancel" and returns at once. A button closes the dialog, shows the active page and then runs its
// handler, if it has one. Escape only closes the dialog.
void ShowConfirmDialog(std::u16string_view title, std::u16string_view text, std::function<void()> onOk = {},
                       std::function<void()> onCancel = {});
void ShowConfirmDialog(uint16_t titleId, uint16_t textId, std::function<void()> onOk = {},
                       std::function<void()> onCancel = {});
// The same for an action that saves, discards or replaces settings, erases a drive or resets, with neither button
// focused: an Enter already on its way must not run the action. An arrow key or Tab picks a button.
void ConfirmAction(std::u16string_view title, std::u16string_view text, std::function<void()> onOk);
void ConfirmAction(uint16_t titleId, uint16_t textId, std::function<void()> onOk);

// `text` has room for `maxCharacters` and a terminator, and changes only when the user confirms.
EFI_STATUS ShowEditBox(EFI_HII_HANDLE hiiHandle, uint16_t titleId, uint16_t promptId, char16_t* text,
                       size_t maxCharacters);
