// The text-mode dialogs behind the members of the PostServicesProtocol. Arguments come from other drivers, so they
// keep the protocol's form and may be null.
#pragma once

#include <cstdint>

#include "platform/uefi/post_services.h"

// Waits for an answer: the index of the chosen button, 1 for Escape.
EFI_STATUS ShowSimpleTextMessageBox(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* answer);

// A hot key closes the box without an answer, as does any key on a box that has neither buttons nor hot keys.
EFI_STATUS ShowTextMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* help, uint32_t category,
                                uint8_t type, const uint16_t* buttonIds, uint16_t buttonCount, const PostKey* hotKeys,
                                uint16_t hotKeyCount, uint8_t* answer, PostKey* key);

// Returns at once. The box closes itself after `seconds`, or with 0 stays until the next one replaces it. The event
// handed out belongs to the box: signalling it closes the box early.
EFI_STATUS ShowTimedTextMessageBox(const char16_t* title, const char16_t* message, uint64_t seconds, EFI_EVENT* event);

// `action` is 1 to open, 2 to update and 3 to close. An update reports a key pressed meanwhile.
EFI_STATUS ShowTextProgressBox(uint8_t action, const char16_t* title, const char16_t* message, const char16_t* help,
                               uint64_t percent, void** handle, PostKey* key);

// EFI_ABORTED when cancelled. Item callbacks may change `items` while the menu is open.
EFI_STATUS ShowTextPopupMenu(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId, PopupMenuItem* items,
                             uint16_t count, uint16_t* selection);

// EFI_ABORTED when cancelled, and then no value is changed.
EFI_STATUS RunTextEntryBox(EFI_HII_HANDLE handle, uint16_t titleId, TextEntryItem* items, uint16_t count,
                           TextEntryFilterFunction filter);
