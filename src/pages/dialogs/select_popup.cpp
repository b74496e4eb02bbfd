#include "pages/dialogs/select_popup.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "pages/dialogs/dialog.h"
#include "pages/dialogs/message_box.h"
#include "platform/scope_exit.h"
#include "post/boot/boot_devices.h"
#include "strings/dialogs.h"
#include "strings/post_dialogs.h"

namespace {

constexpr int POPUP_WIDTH = 576;
// The boot manager gives it to the entries that its settings hide.
constexpr uint16_t HIDDEN_BOOT_ENTRY_TEXT = 1;

bool IsListed(const PopupMenuItem& item) {
  const bool hidesBootEntries = BootMenuHideSettings.hideDisabled || BootMenuHideSettings.hideHidden;
  if (hidesBootEntries && item.stringId == HIDDEN_BOOT_ENTRY_TEXT) return false;
  return item.type != POPUP_ITEM_HIDDEN && item.type != POPUP_ITEM_HIDDEN_CANCEL;
}

}  // namespace

std::optional<uint16_t> ChooseFromList(Dialog& dialog, MenuNode& list) { return dialog.RunModal(&list); }

std::optional<uint16_t> RunSelectPopup(std::u16string_view title, std::u16string_view help,
                                       std::vector<std::u16string> rows) {
  if (rows.empty()) {
    ShowConfirmDialog(STR_ERROR, STR_NO_VALID_FILE);
    return std::nullopt;
  }
  Dialog dialog(title, help, POPUP_WIDTH);
  MenuNode& list = dialog.AddList(std::move(rows));
  // Only a row makes a choice.
  dialog.AddButton(STR_OK, Dialog::End);
  dialog.AddButton(STR_CANCEL, Dialog::End);
  return ChooseFromList(dialog, list);
}

EFI_STATUS EFIAPI GuiSelectPopup(EFI_HII_HANDLE hiiHandle, uint16_t titleId, uint16_t helpId, PopupMenuItem* items,
                                 uint16_t itemCount, uint16_t* selected) {
  if (!items || !selected) return EFI_INVALID_PARAMETER;
  const auto text = [handle = hiiHandle ? hiiHandle : OWN_HII_PACKAGE](uint16_t id) {
    return id == INVALID_STRING_ID ? std::u16string() : GetHiiString(handle, id);
  };
  const std::span all(items, itemCount);
  std::vector<uint16_t> listedIds;
  std::vector<std::u16string> rows;
  for (const PopupMenuItem& item : all) {
    if (!IsListed(item)) continue;
    listedIds.push_back(item.stringId);
    rows.push_back(text(item.stringId));
  }

  const std::optional<uint16_t> row = RunSelectPopup(text(titleId), text(helpId), std::move(rows));
  *selected = 0;
  if (row.value_or(0) >= listedIds.size()) return EFI_UNSUPPORTED;
  // An item is known by its text: of two with the same, the first counts.
  const auto chosen = std::ranges::find_if(all, [id = listedIds[row.value_or(0)]](const PopupMenuItem& item) {
    return IsListed(item) && item.stringId == id;
  });
  *selected = static_cast<uint16_t>(chosen - all.begin());
  return row ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
