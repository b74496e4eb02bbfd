// Each hook runs the handlers that the driver's table lists for it, or the driver's default when a board drops the
// hook's entry from the table, or nothing when there is neither.
#include "engine/interfaces/hooks.h"

#include "engine/interfaces/hook_dispatch.h"
#include "engine/interfaces/links.h"
#include "platform/uefi/key_code_input.h"

namespace {

uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

HookHandler DefaultOf(HookId id) {
  const auto handlers = FindHookHandlers(Links.hookDefaults, id);
  return handlers && !handlers->empty() ? handlers->front() : EmptyHandler;
}

}  // namespace

void DrawPostLogoHook() { CallHook(Links.hooks, HOOK_DRAW_POST_LOGO, DefaultOf(HOOK_DRAW_POST_LOGO)); }
bool CheckPostPasswordHook() {
  return CallHookAny(Links.hooks, HOOK_CHECK_POST_PASSWORD, DefaultOf(HOOK_CHECK_POST_PASSWORD)) != 0;
}
void CheckBootPasswordHook() { CallHook(Links.hooks, HOOK_CHECK_BOOT_PASSWORD, DefaultOf(HOOK_CHECK_BOOT_PASSWORD)); }
void ContinueBootHook() { CallHook(Links.hooks, HOOK_CONTINUE_BOOT, DefaultOf(HOOK_CONTINUE_BOOT)); }
void InitPostStateHook() { CallHook(Links.hooks, HOOK_INIT_POST_STATE, DefaultOf(HOOK_INIT_POST_STATE)); }
void FirstPostFlowHook() { CallHook(Links.hooks, HOOK_FIRST_POST_FLOW, DefaultOf(HOOK_FIRST_POST_FLOW)); }
uint32_t MapKeyToActionHook(const KeyCodeData& key) {
  return static_cast<uint32_t>(
      CallHookOnCopies(Links.hooks, HOOK_MAP_KEY_TO_ACTION, DefaultOf(HOOK_MAP_KEY_TO_ACTION), key));
}
void EFIAPI CheckPostKeysHook(EFI_EVENT event, void* context) {
  CallHook2(Links.hooks, HOOK_CHECK_POST_KEYS, DefaultOf(HOOK_CHECK_POST_KEYS), event, Word(context));
}
void BeforeLegacyBootHook() { CallHook(Links.hooks, HOOK_BEFORE_LEGACY_BOOT, DefaultOf(HOOK_BEFORE_LEGACY_BOOT)); }
void AfterLegacyBootHook() { CallHook(Links.hooks, HOOK_AFTER_LEGACY_BOOT, DefaultOf(HOOK_AFTER_LEGACY_BOOT)); }
void BeforeEfiBootHook() { CallHook(Links.hooks, HOOK_BEFORE_EFI_BOOT, DefaultOf(HOOK_BEFORE_EFI_BOOT)); }
void AfterEfiBootHook() { CallHook(Links.hooks, HOOK_AFTER_EFI_BOOT, DefaultOf(HOOK_AFTER_EFI_BOOT)); }
void AfterSaveChangesHook() { CallHook(Links.hooks, HOOK_AFTER_SAVE_CHANGES, DefaultOf(HOOK_AFTER_SAVE_CHANGES)); }
void AfterLoadDefaultsHook() { CallHook(Links.hooks, HOOK_AFTER_LOAD_DEFAULTS, DefaultOf(HOOK_AFTER_LOAD_DEFAULTS)); }
void PostWaitIdleHook() { CallHook(Links.hooks, HOOK_POST_WAIT_IDLE, DefaultOf(HOOK_POST_WAIT_IDLE)); }
uint64_t ReservedHook10(void* argument) {
  return CallHook1(Links.hooks, HOOK_RESERVED_10, DefaultOf(HOOK_RESERVED_10), argument);
}
uint64_t ReservedHook11(void* argument) {
  return CallHook1(Links.hooks, HOOK_RESERVED_11, DefaultOf(HOOK_RESERVED_11), argument);
}
uint64_t ReservedHook12(void* argument) {
  return CallHook1(Links.hooks, HOOK_RESERVED_12, DefaultOf(HOOK_RESERVED_12), argument);
}
uint64_t ReservedHook13(void* argument) {
  return CallHook1(Links.hooks, HOOK_RESERVED_13, DefaultOf(HOOK_RESERVED_13), argument);
}
void EncodePasswordHook(char16_t* password, size_t sizeInBytes) {
  CallHook2(Links.hooks, HOOK_ENCODE_PASSWORD, DefaultOf(HOOK_ENCODE_PASSWORD), password, sizeInBytes);
}
EFI_STATUS GetColorSchemeHook(const ColorSchemeRequest& request) {
  return CallHook1(Links.hooks, HOOK_GET_COLOR_SCHEME, DefaultOf(HOOK_GET_COLOR_SCHEME), &request);
}
void EditKeyRejectedHook() { CallHook(Links.hooks, HOOK_EDIT_KEY_REJECTED, DefaultOf(HOOK_EDIT_KEY_REJECTED)); }
void AfterRestoreSnapshotHook() {
  CallHook(Links.hooks, HOOK_AFTER_RESTORE_SNAPSHOT, DefaultOf(HOOK_AFTER_RESTORE_SNAPSHOT));
}
void AfterLoadDefaultOrdersHook() {
  CallHook(Links.hooks, HOOK_AFTER_LOAD_DEFAULT_ORDERS, DefaultOf(HOOK_AFTER_LOAD_DEFAULT_ORDERS));
}
void AfterDiscardChangesHook() {
  CallHook(Links.hooks, HOOK_AFTER_DISCARD_CHANGES, DefaultOf(HOOK_AFTER_DISCARD_CHANGES));
}
void VariableChangedHook() { CallHook(Links.hooks, HOOK_VARIABLE_CHANGED, DefaultOf(HOOK_VARIABLE_CHANGED)); }
EFI_STATUS ShowBootPopupHook() { return CallHook(Links.hooks, HOOK_SHOW_BOOT_POPUP, DefaultOf(HOOK_SHOW_BOOT_POPUP)); }
EFI_STATUS BootPopupSelectionHook() {
  return CallHook(Links.hooks, HOOK_BOOT_POPUP_SELECTION, DefaultOf(HOOK_BOOT_POPUP_SELECTION));
}
EFI_STATUS LoadDefaultsHook(const std::vector<PoolBuffer>* defaults, const MessageRecord* confirmation) {
  return CallHook2(Links.hooks, HOOK_LOAD_DEFAULTS, DefaultOf(HOOK_LOAD_DEFAULTS), defaults, Word(confirmation));
}
void BeforeSetupResetHook() { CallHook(Links.hooks, HOOK_BEFORE_SETUP_RESET, DefaultOf(HOOK_BEFORE_SETUP_RESET)); }
uint32_t MapMouseToActionHook(const TextPointerRecord& pointer) {
  return static_cast<uint32_t>(
      CallHook1(Links.hooks, HOOK_MAP_MOUSE_TO_ACTION, DefaultOf(HOOK_MAP_MOUSE_TO_ACTION), &pointer));
}
void BeforeBootOptionHook() { CallHook(Links.hooks, HOOK_BEFORE_BOOT_OPTION, DefaultOf(HOOK_BEFORE_BOOT_OPTION)); }
void AfterPostScreenHook() { CallHook(Links.hooks, HOOK_AFTER_POST_SCREEN, DefaultOf(HOOK_AFTER_POST_SCREEN)); }
void PrepareSetupPagesHook() { CallHook(Links.hooks, HOOK_PREPARE_SETUP_PAGES, DefaultOf(HOOK_PREPARE_SETUP_PAGES)); }
void AfterOemLogoHook() { CallHook(Links.hooks, HOOK_AFTER_OEM_LOGO, DefaultOf(HOOK_AFTER_OEM_LOGO)); }
void ReservedHook24(void* first, void* second) {
  CallHook2(Links.hooks, HOOK_RESERVED_24, DefaultOf(HOOK_RESERVED_24), first, Word(second));
}
void BeforeLogoRedrawHook() { CallHook(Links.hooks, HOOK_BEFORE_LOGO_REDRAW, DefaultOf(HOOK_BEFORE_LOGO_REDRAW)); }
void EnterSetupHook() { CallHook(Links.hooks, HOOK_ENTER_SETUP, DefaultOf(HOOK_ENTER_SETUP)); }
void ReservedHook27() { CallHook(Links.hooks, HOOK_RESERVED_27, DefaultOf(HOOK_RESERVED_27)); }
