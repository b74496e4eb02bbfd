// A list to choose one row from.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/post_services.h"

class Dialog;
struct MenuNode;

// Runs the dialog until a row of its list is activated, and returns that row; nothing when it ends otherwise.
std::optional<uint16_t> ChooseFromList(Dialog& dialog, MenuNode& list);

// Waits for the choice; nothing when the list was left without one. Without rows it reports that in a confirm dialog
// and returns at once.
std::optional<uint16_t> RunSelectPopup(std::u16string_view title, std::u16string_view help,
                                       std::vector<std::u16string> rows);

// PostServicesProtocol::ShowPopupMenu while the front end runs. EFI_UNSUPPORTED when nothing was chosen. A null handle
// is the driver's own package.
EFI_STATUS EFIAPI GuiSelectPopup(EFI_HII_HANDLE hiiHandle, uint16_t titleId, uint16_t helpId, PopupMenuItem* items,
                                 uint16_t itemCount, uint16_t* selected);
