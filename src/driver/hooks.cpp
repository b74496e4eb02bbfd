// Each hook with its default, which runs only when a board drops the hook's entry from the table.
#include "engine/hooks.h"
#include "post/text_view/boot_popup.h"

#include "driver/hook_dispatch.h"
#include "engine/board/setup_handlers.h"
#include "engine/exit_actions/exit_actions.h"
#include "engine/security/password.h"
#include "platform/uefi/key_code_input.h"
#include "post/boot/boot_devices.h"
#include "post/flow/post_flow.h"
#include "post/flow/post_keys.h"
#include "post/flow/post_messages.h"
#include "post/keys/key_actions.h"
#include "post/logo/post_logo.h"

namespace {

uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

}  // namespace

void DrawPostLogoHook() { CallHook(HookTable(), HOOK_DRAW_POST_LOGO, Run<DrawPostLogo>); }
bool CheckPostPasswordHook() { return CallHookAny(HookTable(), HOOK_CHECK_POST_PASSWORD, Run<CheckPostPassword>) != 0; }
void CheckBootPasswordHook() { CallHook(HookTable(), HOOK_CHECK_BOOT_PASSWORD, Run<CheckBootPassword>); }
void ContinueBootHook() { CallHook(HookTable(), HOOK_CONTINUE_BOOT, EmptyHandler); }
void InitPostStateHook() { CallHook(HookTable(), HOOK_INIT_POST_STATE, Run<InitPostMessageArea>); }
void FirstPostFlowHook() { CallHook(HookTable(), HOOK_FIRST_POST_FLOW, EmptyHandler); }
uint32_t MapKeyToActionHook(const KeyCodeData& key) {
  return static_cast<uint32_t>(CallHookOnCopies(HookTable(), HOOK_MAP_KEY_TO_ACTION, Run<MapKeyToAction>, key));
}
void EFIAPI CheckPostKeysHook(EFI_EVENT event, void* context) {
  CallHook2(HookTable(), HOOK_CHECK_POST_KEYS, Run<PollPostKeys>, event, Word(context));
}
void BeforeLegacyBootHook() { CallHook(HookTable(), HOOK_BEFORE_LEGACY_BOOT, EmptyHandler); }
void AfterLegacyBootHook() { CallHook(HookTable(), HOOK_AFTER_LEGACY_BOOT, EmptyHandler); }
void BeforeEfiBootHook() { CallHook(HookTable(), HOOK_BEFORE_EFI_BOOT, Run<CancelPostWaitTimer>); }
void AfterEfiBootHook() { CallHook(HookTable(), HOOK_AFTER_EFI_BOOT, EmptyHandler); }
void AfterSaveChangesHook() { CallHook(HookTable(), HOOK_AFTER_SAVE_CHANGES, EmptyHandler); }
void AfterLoadDefaultsHook() { CallHook(HookTable(), HOOK_AFTER_LOAD_DEFAULTS, EmptyHandler); }
void PostWaitIdleHook() { CallHook(HookTable(), HOOK_POST_WAIT_IDLE, EmptyHandler); }
uint64_t ReservedHook10(void* argument) { return CallHook1(HookTable(), HOOK_RESERVED_10, EmptyHandler, argument); }
uint64_t ReservedHook11(void* argument) { return CallHook1(HookTable(), HOOK_RESERVED_11, EmptyHandler, argument); }
uint64_t ReservedHook12(void* argument) { return CallHook1(HookTable(), HOOK_RESERVED_12, EmptyHandler, argument); }
uint64_t ReservedHook13(void* argument) { return CallHook1(HookTable(), HOOK_RESERVED_13, EmptyHandler, argument); }
void EncodePasswordHook(char16_t* password, size_t sizeInBytes) {
  CallHook2(HookTable(), HOOK_ENCODE_PASSWORD, Run<EncodePassword>, password, sizeInBytes);
}
EFI_STATUS GetColorSchemeHook(const ColorSchemeRequest& request) {
  return CallHook1(HookTable(), HOOK_GET_COLOR_SCHEME, Run<GetColorScheme>, &request);
}
void EditKeyRejectedHook() { CallHook(HookTable(), HOOK_EDIT_KEY_REJECTED, EmptyHandler); }
void AfterRestoreSnapshotHook() { CallHook(HookTable(), HOOK_AFTER_RESTORE_SNAPSHOT, EmptyHandler); }
void AfterLoadDefaultOrdersHook() { CallHook(HookTable(), HOOK_AFTER_LOAD_DEFAULT_ORDERS, EmptyHandler); }
void AfterDiscardChangesHook() { CallHook(HookTable(), HOOK_AFTER_DISCARD_CHANGES, EmptyHandler); }
void VariableChangedHook() { CallHook(HookTable(), HOOK_VARIABLE_CHANGED, EmptyHandler); }
EFI_STATUS ShowBootPopupHook() { return CallHook(HookTable(), HOOK_SHOW_BOOT_POPUP, Run<ShowBbsPopupMenu>); }
EFI_STATUS BootPopupSelectionHook() {
  return CallHook(HookTable(), HOOK_BOOT_POPUP_SELECTION, Run<BootSelectedPopupOption>);
}
EFI_STATUS LoadDefaultsHook(const ValueArray* defaults, const MessageRecord* confirmation) {
  return CallHook2(HookTable(), HOOK_LOAD_DEFAULTS, Run<LoadDefaultsHandler>, defaults, Word(confirmation));
}
void BeforeSetupResetHook() { CallHook(HookTable(), HOOK_BEFORE_SETUP_RESET, EmptyHandler); }
uint32_t MapMouseToActionHook(const TextPointerRecord& pointer) {
  return static_cast<uint32_t>(CallHook1(HookTable(), HOOK_MAP_MOUSE_TO_ACTION, Run<MapPointerToAction>, &pointer));
}
void BeforeBootOptionHook() { CallHook(HookTable(), HOOK_BEFORE_BOOT_OPTION, EmptyHandler); }
void AfterPostScreenHook() { CallHook(HookTable(), HOOK_AFTER_POST_SCREEN, EmptyHandler); }
void PrepareSetupPagesHook() { CallHook(HookTable(), HOOK_PREPARE_SETUP_PAGES, Run<ApplySetupPageOverrides>); }
void AfterOemLogoHook() { CallHook(HookTable(), HOOK_AFTER_OEM_LOGO, EmptyHandler); }
void ReservedHook24(void* first, void* second) {
  CallHook2(HookTable(), HOOK_RESERVED_24, EmptyHandler, first, Word(second));
}
void BeforeLogoRedrawHook() { CallHook(HookTable(), HOOK_BEFORE_LOGO_REDRAW, EmptyHandler); }
void EnterSetupHook() { CallHook(HookTable(), HOOK_ENTER_SETUP, EmptyHandler); }
void ReservedHook27() { CallHook(HookTable(), HOOK_RESERVED_27, EmptyHandler); }
