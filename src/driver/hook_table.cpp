// What runs at each hook, in call order. A board attaches its own behaviour by adding handlers here.
#include "driver/hook_table.h"
#include "engine/board/boot_handlers.h"
#include "engine/board/power_on_handlers.h"
#include "engine/board/processor_watch.h"
#include "engine/board/setup_handlers.h"
#include "engine/exit_actions/exit_actions.h"
#include "engine/interfaces/hooks.h"
#include "engine/security/password.h"
#include "engine/security/secure_boot.h"
#include "engine/security/tpm_state.h"
#include "engine/services/setup_services.h"
#include "post/boot/boot_devices.h"
#include "post/boot/drive_names.h"
#include "post/boot/legacy_boot.h"
#include "post/flow/post_flow.h"
#include "post/flow/post_keys.h"
#include "post/flow/post_messages.h"
#include "post/keys/key_actions.h"
#include "post/logo/logo_overlays.h"
#include "post/logo/post_logo.h"
#include "post/logo/video_mode.h"
#include "post/text_view/boot_popup.h"
#include "post/text_view/question_control.h"

namespace {

const HookEntry HOOK_TABLE[] = {
    {HOOK_DRAW_POST_LOGO,
     {Run<DrawPostLogo>, Run<ResetIfPending>, Run<DrawLargeScreenLogoOverlay>, Run<DrawOverclockBadge>,
      Run<DrawOverclockTensDigit>, Run<DrawOverclockUnitsDigit>, Run<DrawOverclockPercentSign>,
      Run<SignalConInReadyGroup>}},
    {HOOK_CHECK_POST_PASSWORD, {Run<CheckUserPswOverride>}},
    {HOOK_CHECK_BOOT_PASSWORD, {Run<CheckBootPassword>, Run<RenameHardDriveBootOptions>}},
    {HOOK_CONTINUE_BOOT, {EmptyHandler}},
    {HOOK_INIT_POST_STATE, {Run<InitPostMessageArea>, Run<InstallPostKeyStatusProtocol>}},
    {HOOK_FIRST_POST_FLOW, {EmptyHandler}},
    {HOOK_MAP_KEY_TO_ACTION, {Run<MapKeyToAction>}},
    {HOOK_CHECK_POST_KEYS, {Run<PollPostKeys>, Run<BoardPostKeyCall>, Run<EnterSetupFromHobFlag>}},
    {HOOK_BEFORE_LEGACY_BOOT,
     {EmptyHandler, Run<SelectPostVideoMode>, Run<ClearRegionBeforeLegacyBoot>, Run<StoreRsdpAddress>}},
    {HOOK_AFTER_LEGACY_BOOT, {EmptyHandler, Run<LegacyBootCurrentOption>}},
    {HOOK_BEFORE_EFI_BOOT,
     {Run<CancelPostWaitTimer>, Run<SelectPostVideoMode>, Run<SaveAcpiExitFlag>, Run<BoardBeforeEfiBootCall>,
      Run<StoreRsdpAddress>}},
    {HOOK_AFTER_EFI_BOOT, {EmptyHandler, Run<BoardAfterEfiBootCall>}},
    {HOOK_AFTER_SAVE_CHANGES, {EmptyHandler, Run<IncrementUpdateCount>}},
    {HOOK_AFTER_LOAD_DEFAULTS, {EmptyHandler, Run<CheckSecureBootKeys>, Run<ReadPcrBitmap>}},
    {HOOK_POST_WAIT_IDLE, {EmptyHandler}},
    {HOOK_RESERVED_10, {EmptyHandler}},
    {HOOK_RESERVED_11, {EmptyHandler}},
    {HOOK_RESERVED_12, {EmptyHandler}},
    {HOOK_RESERVED_13, {EmptyHandler}},
    {HOOK_ENCODE_PASSWORD, {Run<EncodePassword>}},
    {HOOK_GET_COLOR_SCHEME, {Run<GetColorScheme>}},
    {HOOK_EDIT_KEY_REJECTED, {EmptyHandler}},
    {HOOK_AFTER_RESTORE_SNAPSHOT, {EmptyHandler}},
    {HOOK_AFTER_LOAD_DEFAULT_ORDERS, {EmptyHandler}},
    {HOOK_AFTER_DISCARD_CHANGES, {EmptyHandler, Run<CheckSecureBootKeys>}},
    {HOOK_VARIABLE_CHANGED, {EmptyHandler}},
    {HOOK_SHOW_BOOT_POPUP, {Run<ShowBbsPopupMenu>}},
    {HOOK_BOOT_POPUP_SELECTION, {Run<BbsPopupHook>}},
    {HOOK_LOAD_DEFAULTS, {Run<LoadDefaultsHandler>}},
    {HOOK_BEFORE_SETUP_RESET, {Run<ClearCmosFlagBit>, Run<ResetOnAmdSetupChange>, EmptyHandler}},
    {HOOK_MAP_MOUSE_TO_ACTION, {Run<MapPointerToAction>}},
    {HOOK_BEFORE_BOOT_OPTION, {EmptyHandler}},
    {HOOK_AFTER_POST_SCREEN, {EmptyHandler}},
    {HOOK_PREPARE_SETUP_PAGES,
     {Run<ApplySetupPageOverrides>, Run<PatchTextControlClasses>, Run<CacheAmdSetupVariable>}},
    {HOOK_AFTER_OEM_LOGO, {EmptyHandler, Run<SignalConInReadyGroup>}},
    {HOOK_RESERVED_24, {EmptyHandler}},
    {HOOK_BEFORE_LOGO_REDRAW, {EmptyHandler}},
    {HOOK_ENTER_SETUP, {EmptyHandler, EmptyHandler, Run<ForceCsmWhenNoVga>, Run<InstallSetupServicesProtocol>}},
    {HOOK_RESERVED_27, {}},
};

}  // namespace

HookEntries HookTable() { return HOOK_TABLE; }
