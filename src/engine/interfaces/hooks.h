// The engine's numbered extension points. Each function here runs the handlers that the driver's table
// (driver/hook_table.cpp), handed in at entry, lists for its hook; nothing is registered at run time.
#pragma once

#include <vector>

#include "platform/pool.h"
#include "platform/uefi/base.h"

struct KeyCodeData;
struct MessageRecord;
struct TextPointerRecord;

// Where the text objects want their colours. Each pointer may be null; backgrounds are in the high nibble.
struct ColorSchemeRequest {
  uint8_t* plainBackground = nullptr;
  uint8_t* plainForeground = nullptr;
  uint8_t* selectedTitleBackground = nullptr;
  uint8_t* selectedTitleForeground = nullptr;
  uint8_t* focusBackground = nullptr;
  uint8_t* focusForeground = nullptr;
  uint8_t* promptBackground = nullptr;
  uint8_t* promptForeground = nullptr;
  uint8_t* valueBackground = nullptr;
  uint8_t* focusedValueForeground = nullptr;
  uint8_t* valueForeground = nullptr;
  uint8_t* editBackground = nullptr;
  uint8_t* editForeground = nullptr;
  uint8_t* popupForeground = nullptr;
  uint8_t* popupBackground = nullptr;
};

// The built-in handler of the colour-scheme hook.
EFI_STATUS GetColorScheme(const ColorSchemeRequest& request);

// Power-on.
void InitPostStateHook();
void DrawPostLogoHook();
void AfterOemLogoHook();
void BeforeLogoRedrawHook();
void AfterPostScreenHook();
void FirstPostFlowHook();
void PostWaitIdleHook();
// Also the notify function of the post timers, so its handlers may interrupt each other's callers.
void EFIAPI CheckPostKeysHook(EFI_EVENT event = nullptr, void* context = nullptr);

// Passwords. The first is true when any handler says so.
bool CheckPostPasswordHook();
void CheckBootPasswordHook();
void EncodePasswordHook(char16_t* password, size_t sizeInBytes);

// Input and text objects. The mapping hooks give an action code.
uint32_t MapKeyToActionHook(const KeyCodeData& key);
uint32_t MapMouseToActionHook(const TextPointerRecord& pointer);
EFI_STATUS GetColorSchemeHook(const ColorSchemeRequest& request);
void EditKeyRejectedHook();

// Booting.
void ContinueBootHook();
EFI_STATUS ShowBootPopupHook();
EFI_STATUS BootPopupSelectionHook();
void BeforeBootOptionHook();
void BeforeLegacyBootHook();
void AfterLegacyBootHook();
void BeforeEfiBootHook();
void AfterEfiBootHook();

// Setup.
void PrepareSetupPagesHook();
void EnterSetupHook();
void VariableChangedHook();
EFI_STATUS LoadDefaultsHook(const std::vector<PoolBuffer>* defaults, const MessageRecord* confirmation);
void AfterLoadDefaultsHook();
void AfterLoadDefaultOrdersHook();
void AfterRestoreSnapshotHook();
void AfterDiscardChangesHook();
void AfterSaveChangesHook();
void BeforeSetupResetHook();

// Reserved: nothing in the driver runs these.
uint64_t ReservedHook10(void* argument);
uint64_t ReservedHook11(void* argument);
uint64_t ReservedHook12(void* argument);
uint64_t ReservedHook13(void* argument);
void ReservedHook24(void* first, void* second);
void ReservedHook27();
