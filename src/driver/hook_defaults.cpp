// Each hook with its default, which runs only when a board drops the hook's entry from the table.
#include "driver/hook_table.h"
#include "engine/board/setup_handlers.h"
#include "engine/exit_actions/exit_actions.h"
#include "engine/interfaces/hooks.h"
#include "engine/security/password.h"
#include "post/boot/boot_devices.h"
#include "post/flow/post_flow.h"
#include "post/flow/post_keys.h"
#include "post/flow/post_messages.h"
#include "post/keys/key_actions.h"
#include "post/logo/post_logo.h"
#include "post/text_view/boot_popup.h"

namespace {

const HookEntry HOOK_DEFAULTS[] = {
    {HOOK_DRAW_POST_LOGO, {Run<DrawPostLogo>}},
    {HOOK_CHECK_POST_PASSWORD, {Run<CheckPostPassword>}},
    {HOOK_CHECK_BOOT_PASSWORD, {Run<CheckBootPassword>}},
    {HOOK_INIT_POST_STATE, {Run<InitPostMessageArea>}},
    {HOOK_MAP_KEY_TO_ACTION, {Run<MapKeyToAction>}},
    {HOOK_CHECK_POST_KEYS, {Run<PollPostKeys>}},
    {HOOK_BEFORE_EFI_BOOT, {Run<CancelPostWaitTimer>}},
    {HOOK_ENCODE_PASSWORD, {Run<EncodePassword>}},
    {HOOK_GET_COLOR_SCHEME, {Run<GetColorScheme>}},
    {HOOK_SHOW_BOOT_POPUP, {Run<ShowBbsPopupMenu>}},
    {HOOK_BOOT_POPUP_SELECTION, {Run<BootSelectedPopupOption>}},
    {HOOK_LOAD_DEFAULTS, {Run<LoadDefaultsHandler>}},
    {HOOK_MAP_MOUSE_TO_ACTION, {Run<MapPointerToAction>}},
    {HOOK_PREPARE_SETUP_PAGES, {Run<ApplySetupPageOverrides>}},
};

}  // namespace

HookEntries HookDefaults() { return HOOK_DEFAULTS; }
