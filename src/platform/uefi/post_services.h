// The platform's interface to the power-on phase: its boot-manager phase calls RunPostFlow, and other drivers use the
// remaining members to print on the power-on screen, drive a progress bar and show dialogs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hii_database.h"

// What the machine is showing or doing. Later phases compare greater.
enum PostPhase : uint64_t {
  POST_STATUS_INSTALLED = 0,
  POST_STATUS_TEXT_LOGO = 1,
  POST_STATUS_GRAPHICAL_LOGO = 2,
  POST_STATUS_WAITING = 3,
  POST_STATUS_SETUP = 4,
  POST_STATUS_FRONT_END = 5,  // also while a security message covers the logo
  POST_STATUS_BOOT_MENU = 6,
  POST_STATUS_BOOTING = 7,
};

// Low nibble of a message box's type; the high nibble is the alignment of the message.
enum MessageBoxType : uint8_t {
  MESSAGE_BOX_NO_BUTTONS = 0,
  MESSAGE_BOX_OK = 1,
  MESSAGE_BOX_OK_CANCEL = 2,
  MESSAGE_BOX_YES_NO = 3,
  MESSAGE_BOX_CUSTOM = 4,
  MESSAGE_BOX_PROGRESS = 5,
};

enum ProgressBoxAction : uint8_t {
  PROGRESS_BOX_OPEN = 1,
  PROGRESS_BOX_UPDATE = 2,
  PROGRESS_BOX_CLOSE = 3,
};

// The only mode that ShowPostMessageWithAttribute accepts.
inline constexpr uint32_t POST_MESSAGE_AT_CURSOR = 1;

struct PostKey {
  uint16_t scanCode;
  char16_t character;
  uint32_t shiftState;
};
static_assert(sizeof(PostKey) == 8);

enum PopupItemType : uint8_t {
  POPUP_ITEM_NORMAL = 0,
  POPUP_ITEM_DISABLED = 1,
  POPUP_ITEM_HIDDEN = 2,         // still reachable by its hot key
  POPUP_ITEM_HIDDEN_CANCEL = 3,  // its hot key cancels the menu
};

using PopupItemCallback = void(EFIAPI*)(void* context, void* list, uint16_t* selected);

struct PopupMenuItem {
  uint16_t stringId;  // 0 draws a separator
  uint16_t reserved1;
  PostKey hotKey;
  uint32_t reserved2;
  PopupItemCallback callback;
  void* context;
  PopupItemType type;
  uint8_t reserved3[7];
};
static_assert(sizeof(PopupMenuItem) == 40 && offsetof(PopupMenuItem, hotKey) == 4 &&
              offsetof(PopupMenuItem, callback) == 16 && offsetof(PopupMenuItem, type) == 32);

// Any other value accepts every character.
enum TextEntryFilter : uint8_t {
  TEXT_FILTER_ANY = 0,
  TEXT_FILTER_DIGITS = 1,
  TEXT_FILTER_LETTERS = 2,
  TEXT_FILTER_ALPHANUMERIC = 3,
  TEXT_FILTER_CALLER = 4,
};

struct TextEntryItem {
  uint16_t labelId;
  uint8_t maxLength;
  TextEntryFilter filter;
  uint8_t hidden;
  char16_t* value;  // in and out; room for maxLength characters and the terminator
};
static_assert(sizeof(TextEntryItem) == 16 && offsetof(TextEntryItem, value) == 8);

// Answers non-zero to accept the character.
using TextEntryFilterFunction = uint8_t(EFIAPI*)(uint16_t index, char16_t character, char16_t* text);

// The members that an external post UI or the graphical front end may take over.
using ShowMessageBoxFunction = EFI_STATUS(EFIAPI*)(const char16_t* title, const char16_t* message, uint8_t type,
                                                   uint8_t* answer);
using StartProgressBarFunction = EFI_STATUS(EFIAPI*)(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                                                     uint64_t steps);
using StepProgressBarFunction = EFI_STATUS(EFIAPI*)();
using ShowInfoBoxFunction = EFI_STATUS(EFIAPI*)(const char16_t* title, const char16_t* message, uint64_t seconds,
                                                EFI_EVENT* timer);
using ShowPopupMenuFunction = EFI_STATUS(EFIAPI*)(EFI_HII_HANDLE hiiHandle, uint16_t titleId, uint16_t helpId,
                                                  PopupMenuItem* items, uint16_t itemCount, uint16_t* selected);
using ShowMessageBoxExFunction = EFI_STATUS(EFIAPI*)(const char16_t* title, const char16_t* message,
                                                     const char16_t* help, uint32_t category, uint8_t type,
                                                     const uint16_t* buttonIds, uint16_t buttonCount,
                                                     const PostKey* hotKeys, uint16_t hotKeyCount, uint8_t* answer,
                                                     PostKey* key);
using ShowProgressBoxFunction = EFI_STATUS(EFIAPI*)(uint8_t action, const char16_t* title, const char16_t* message,
                                                    const char16_t* help, uint64_t percent, void** box, PostKey* key);
using ShowTextEntryBoxFunction = EFI_STATUS(EFIAPI*)(EFI_HII_HANDLE hiiHandle, uint16_t titleId, TextEntryItem* items,
                                                     uint16_t itemCount, TextEntryFilterFunction filter);

struct PostServicesProtocol {
  static constexpr EFI_GUID GUID = Guid("8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF");

  EFI_STATUS(EFIAPI* RunPostFlow)();
  EFI_STATUS(EFIAPI* ShowPostMessage)(const char16_t* text);
  EFI_STATUS(EFIAPI* ShowPostMessageWithAttribute)(const char16_t* text, uint32_t mode);
  EFI_STATUS(EFIAPI* DrawGraphicsText)
  (const char16_t* text, uint64_t x, uint64_t y, uint32_t placement, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
   EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
  ShowMessageBoxFunction ShowMessageBox;
  EFI_STATUS(EFIAPI* SwitchToTextPostScreen)();
  EFI_STATUS(EFIAPI* SetPostCursor)(uint64_t column, uint64_t row);
  EFI_STATUS(EFIAPI* GetPostCursor)(uint64_t* column, uint64_t* row);
  StartProgressBarFunction StartProgressBar;
  StepProgressBarFunction StepProgressBar;
  uint32_t(EFIAPI* GetPostStatus)();
  ShowInfoBoxFunction ShowInfoBox;
  EFI_STATUS(EFIAPI* SetPostMessageAttribute)(uint8_t attribute);
  ShowPopupMenuFunction ShowPopupMenu;
  ShowMessageBoxExFunction ShowMessageBoxEx;
  ShowProgressBoxFunction ShowProgressBox;
  EFI_STATUS(EFIAPI* GetPostMessageAttribute)(uint8_t* attribute);
  ShowTextEntryBoxFunction ShowTextEntryBox;
};
static_assert(sizeof(PostServicesProtocol) == 18 * sizeof(void*));
