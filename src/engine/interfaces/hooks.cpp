// Each hook runs the handlers that the driver's table lists for it, or the driver's default when a board drops the
// hook's entry from the table, or nothing when there is neither.
#include "engine/interfaces/hooks.h"

#include "engine/interfaces/hook_dispatch.h"
#include "engine/interfaces/links.h"
#include "platform/uefi/key_code_input.h"

namespace {

uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// Out of line, so that each hook below stays a jump: there are many hooks and room in the flash chip is scarce.
[[gnu::noinline]] HookHandler DefaultOf(HookId id) {
  const auto handlers = FindHookHandlers(Links.hookDefaults, id);
  return handlers && !handlers->empty() ? handlers->front() : EmptyHandler;
}

[[gnu::noinline]] uint64_t Dispatch(HookId id) { return CallHook(Links.hooks, id, DefaultOf(id)); }
[[gnu::noinline]] uint64_t Dispatch1(HookId id, const void* argument) {
  return CallHook1(Links.hooks, id, DefaultOf(id), argument);
}
[[gnu::noinline]] uint64_t Dispatch2(HookId id, const void* first, uintptr_t second) {
  return CallHook2(Links.hooks, id, DefaultOf(id), first, second);
}
[[gnu::noinline]] uint64_t DispatchAny(HookId id) { return CallHookAny(Links.hooks, id, DefaultOf(id)); }
template <typename Record>
uint64_t DispatchOnCopies(HookId id, const Record& record) {
  return CallHookOnCopies(Links.hooks, id, DefaultOf(id), record);
}

}  // namespace

void DrawPostLogoHook() { Dispatch(HOOK_DRAW_POST_LOGO); }
bool CheckPostPasswordHook() { return DispatchAny(HOOK_CHECK_POST_PASSWORD) != 0; }
void CheckBootPasswordHook() { Dispatch(HOOK_CHECK_BOOT_PASSWORD); }
void ContinueBootHook() { Dispatch(HOOK_CONTINUE_BOOT); }
void InitPostStateHook() { Dispatch(HOOK_INIT_POST_STATE); }
void FirstPostFlowHook() { Dispatch(HOOK_FIRST_POST_FLOW); }
uint32_t MapKeyToActionHook(const KeyCodeData& key) {
  return static_cast<uint32_t>(DispatchOnCopies(HOOK_MAP_KEY_TO_ACTION, key));
}
void EFIAPI CheckPostKeysHook(EFI_EVENT event, void* context) { Dispatch2(HOOK_CHECK_POST_KEYS, event, Word(context)); }
void BeforeLegacyBootHook() { Dispatch(HOOK_BEFORE_LEGACY_BOOT); }
void AfterLegacyBootHook() { Dispatch(HOOK_AFTER_LEGACY_BOOT); }
void BeforeEfiBootHook() { Dispatch(HOOK_BEFORE_EFI_BOOT); }
void AfterEfiBootHook() { Dispatch(HOOK_AFTER_EFI_BOOT); }
void AfterSaveChangesHook() { Dispatch(HOOK_AFTER_SAVE_CHANGES); }
void AfterLoadDefaultsHook() { Dispatch(HOOK_AFTER_LOAD_DEFAULTS); }
void PostWaitIdleHook() { Dispatch(HOOK_POST_WAIT_IDLE); }
uint64_t ReservedHook10(void* argument) { return Dispatch1(HOOK_RESERVED_10, argument); }
uint64_t ReservedHook11(void* argument) { return Dispatch1(HOOK_RESERVED_11, argument); }
uint64_t ReservedHook12(void* argument) { return Dispatch1(HOOK_RESERVED_12, argument); }
uint64_t ReservedHook13(void* argument) { return Dispatch1(HOOK_RESERVED_13, argument); }
void EncodePasswordHook(char16_t* password, size_t sizeInBytes) {
  Dispatch2(HOOK_ENCODE_PASSWORD, password, sizeInBytes);
}
EFI_STATUS GetColorSchemeHook(const ColorSchemeRequest& request) { return Dispatch1(HOOK_GET_COLOR_SCHEME, &request); }
void EditKeyRejectedHook() { Dispatch(HOOK_EDIT_KEY_REJECTED); }
void AfterRestoreSnapshotHook() { Dispatch(HOOK_AFTER_RESTORE_SNAPSHOT); }
void AfterLoadDefaultOrdersHook() { Dispatch(HOOK_AFTER_LOAD_DEFAULT_ORDERS); }
void AfterDiscardChangesHook() { Dispatch(HOOK_AFTER_DISCARD_CHANGES); }
void VariableChangedHook() { Dispatch(HOOK_VARIABLE_CHANGED); }
EFI_STATUS ShowBootPopupHook() { return Dispatch(HOOK_SHOW_BOOT_POPUP); }
EFI_STATUS BootPopupSelectionHook() { return Dispatch(HOOK_BOOT_POPUP_SELECTION); }
EFI_STATUS LoadDefaultsHook(const std::vector<PoolBuffer>* defaults, const MessageRecord* confirmation) {
  return Dispatch2(HOOK_LOAD_DEFAULTS, defaults, Word(confirmation));
}
void BeforeSetupResetHook() { Dispatch(HOOK_BEFORE_SETUP_RESET); }
uint32_t MapMouseToActionHook(const TextPointerRecord& pointer) {
  return static_cast<uint32_t>(Dispatch1(HOOK_MAP_MOUSE_TO_ACTION, &pointer));
}
void BeforeBootOptionHook() { Dispatch(HOOK_BEFORE_BOOT_OPTION); }
void AfterPostScreenHook() { Dispatch(HOOK_AFTER_POST_SCREEN); }
void PrepareSetupPagesHook() { Dispatch(HOOK_PREPARE_SETUP_PAGES); }
void AfterOemLogoHook() { Dispatch(HOOK_AFTER_OEM_LOGO); }
void ReservedHook24(void* first, void* second) { Dispatch2(HOOK_RESERVED_24, first, Word(second)); }
void BeforeLogoRedrawHook() { Dispatch(HOOK_BEFORE_LOGO_REDRAW); }
void EnterSetupHook() { Dispatch(HOOK_ENTER_SETUP); }
void ReservedHook27() { Dispatch(HOOK_RESERVED_27); }
