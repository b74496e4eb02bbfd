// Shows each text dialog of the post services in turn, as another driver would, and logs what came of it.
#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/post_services.h"
#include "strings/engine.h"
#include "strings/exit_actions.h"
#include "strings/post_dialogs.h"

namespace {

void ShowMessageBoxes(PostServicesProtocol& post) {
  uint8_t answer = 0;
  EFI_STATUS status = post.ShowMessageBox(
      u"Fan error", u"The processor fan does not turn. Do you want to start anyway?", MESSAGE_BOX_YES_NO, &answer);
  DebugPrint("dialogs: message box %r %d\n", status, answer);

  // String ids for the custom box's three buttons, in place of a fixed set such as the yes and no
  // above.
  const uint16_t buttons[] = {STR_YES, STR_NO, STR_CANCEL};
  status = post.ShowMessageBoxEx(u"New processor", u"Load the defaults for it?", nullptr, 4, MESSAGE_BOX_CUSTOM,
                                 buttons, std::size(buttons), nullptr, 0, &answer, nullptr);
  DebugPrint("dialogs: custom box %r %d\n", status, answer);
}

void ShowProgress(PostServicesProtocol& post) {
  EFI_EVENT timer;
  DebugPrint("dialogs: info box %r\n", post.ShowInfoBox(u"Notice", u"Training the memory", 1, &timer));

  void* box = nullptr;
  // The key starts at zero because the loop below takes a zero character to mean that no key has
  // come yet. A key without a character would therefore not end it.
  PostKey key = {};
  // Opening passes the texts, while the updates and the closing call pass null for them and name
  // the box by its pointer alone. The updates repeat 37 percent, so only a key moves things on.
  post.ShowProgressBox(PROGRESS_BOX_OPEN, u"Drive test", u"Reading every sector once", u"Any key stops", 0, &box, &key);
  while (key.character == 0) post.ShowProgressBox(PROGRESS_BOX_UPDATE, nullptr, nullptr, nullptr, 37, &box, &key);
  post.ShowProgressBox(PROGRESS_BOX_CLOSE, nullptr, nullptr, nullptr, 0, &box, nullptr);
  DebugPrint("dialogs: progress box %c\n", key.character);
}

void ShowMenuAndEntry(PostServicesProtocol& post) {
  // Four entries: a plain one, a disabled one, one with all members zero, and another plain one.
  // The count passed below includes them all.
  PopupMenuItem items[] = {{STR_YES}, {.stringId = STR_DISABLED, .type = POPUP_ITEM_DISABLED}, {}, {STR_NO}};
  uint16_t selected = 0;
  EFI_STATUS status =
      post.ShowPopupMenu(nullptr, STR_PREVIOUS_VALUES, STR_GENERAL_HELP, items, std::size(items), &selected);
  DebugPrint("dialogs: menu %r %d\n", status, selected);

  // Each buffer has one character more than its field's limit, 7 for 6 and 9 for 8, which leaves
  // room for the terminator.
  char16_t digits[7] = u"", secret[9] = u"";
  TextEntryItem fields[] = {{STR_ENABLED, 6, TEXT_FILTER_DIGITS, false, digits},
                            {STR_ENTER_PASSWORD, 8, TEXT_FILTER_ANY, true, secret}};
  status = post.ShowTextEntryBox(OWN_HII_PACKAGE, STR_PREVIOUS_VALUES, fields, std::size(fields), nullptr);
  DebugPrint("dialogs: entry %r %s %s\n", status, digits, secret);
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  // The result is dereferenced at once, so the post services must be installed before this program
  // starts.
  auto& post = *LocateProtocol<PostServicesProtocol>();
  ShowMessageBoxes(post);
  ShowProgress(post);
  ShowMenuAndEntry(post);
  for (;;) BootServices()->Stall(1'000'000);
}
