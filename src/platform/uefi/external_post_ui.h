// An optional platform component that shows the power-on dialogs in place of the built-in text ones.
#pragma once

#include <cstdint>

#include "platform/uefi/post_services.h"
#include "platform/uefi/system_table.h"

// Declares the table of calls by which the engine hands its power-on dialogs to a separate
// component. Initialize gives that component its image handle and the system table, while
// ShareItem tells it, by item number, where the engine keeps a value. The remaining calls draw
// boxes and progress, or ask for a password.
enum ExternalUiItem : uint32_t {
  EXTERNAL_UI_HII_HANDLE = 0,
  EXTERNAL_UI_LANGUAGES = 3,
  EXTERNAL_UI_GRAPHICS_OUTPUT = 4,
  EXTERNAL_UI_POST_STATUS = 5,
  EXTERNAL_UI_QUIET_BOOT = 6,
  EXTERNAL_UI_SPARE_WORD = 7,
  EXTERNAL_UI_BOOT_MARKER = 8,
  EXTERNAL_UI_DRIVER_MARKER = 9,
  EXTERNAL_UI_BGRT_TABLE = 12,
  EXTERNAL_UI_BGRT_KEY = 13,
};

enum ExternalPromptKind : uint32_t { EXTERNAL_PROMPT_POWER_ON = 0, EXTERNAL_PROMPT_BOOT = 1 };

struct ExternalPostUiProtocol {
  static constexpr EFI_GUID GUID = Guid("113FD31A-BE8B-418B-B034-7EAFE5C60C99");

  ShowMessageBoxFunction ShowMessageBox;
  StartProgressBarFunction StartProgressBar;
  StepProgressBarFunction StepProgressBar;
  // Holds the fourth slot, so that ShowInfoBox stays at byte 32.
  void* reserved1;
  ShowInfoBoxFunction ShowInfoBox;
  ShowPopupMenuFunction ShowPopupMenu;
  ShowMessageBoxExFunction ShowMessageBoxEx;
  ShowProgressBoxFunction ShowProgressBox;
  ShowTextEntryBoxFunction ShowTextEntryBox;
  EFI_STATUS(EFIAPI* ReadPasswordKeys)(char16_t* buffer, uint64_t maxLength, uint64_t column, uint64_t row);
  // Column and row go by pointer here and by value to ReadPasswordKeys and ShowInvalidPassword, so
  // that all three work on the same field.
  void(EFIAPI* DrawPasswordPrompt)(uint16_t titleId, uint64_t fieldWidth, uint64_t* column, uint64_t* row);
  void(EFIAPI* ShowInvalidPassword)(uint64_t boxWidth, uint64_t fieldWidth, uint64_t column, uint64_t row,
                                    uint8_t wait);
  EFI_STATUS(EFIAPI* Initialize)(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
  void* reserved2;
  // `byAddress` is always 1: the UI keeps `address` and follows the engine's value there.
  EFI_STATUS(EFIAPI* ShareItem)(uint32_t item, uint8_t byAddress, void* address, uint64_t value);
  // Returns the access level granted.
  uint32_t(EFIAPI* PromptPassword)(uint32_t kind, uint64_t* attempts, uint64_t timeout);
};
// Fourteen functions and two reserved slots; a member added or dropped would shift the calls after
// it.
static_assert(sizeof(ExternalPostUiProtocol) == 16 * sizeof(void*));
