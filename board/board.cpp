/*
 * Sets up the board in two phases that meet only through the firmware's protocols and variables.
 * The first runs a fixed table of installers from front to back. The second refreshes the boot
 * options, stops the watchdog, then looks up the post-flow protocol and calls it, so control stays
 * in that call until the flow ends.
 */
#include "board/board.h"

#include "board/boot_options.h"
#include "board/console/console.h"
#include "board/firmware_update.h"
#include "board/forms/setup_forms.h"
#include "board/image_resources.h"
#include "board/languages.h"
#include "board/network/network.h"
#include "board/protected_variables.h"
#include "board/raid/raid_driver.h"
#include "board/screen_keyboard/screen_keyboard.h"
#include "board/services/cache_driver.h"
#include "board/services/platform_hooks.h"
#include "board/services/security.h"
#include "board/storage/erase_services.h"
#include "board/system/system.h"
#include "board/tuning/tuning_estimate.h"
#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/uefi/post_services.h"

namespace board {
namespace {

// Everything that the board supplies, in the order in which it is installed.
constexpr void (*SERVICES[])() = {
    ServeProtectedVariables,
    InstallLanguages,
    InstallConsoleControl,
    InstallKeyboard,
    InstallPointer,
    InstallScreenKeyboard,
    InstallSetupForms,
    InstallImageResources,
    InstallSystem,
    InstallEraseServices,
    InstallNetwork,
    InstallTuningEstimate,
    InstallRaidDriver,
    InstallPlatformHooks,
    InstallSecurityServices,
    InstallCacheDriver,
    InstallResidentUpdateDriver,
};

}  // namespace

void Install() {
  // Installers take no arguments and return nothing, so a failure in one is not seen here and does
  // not stop the loop.
  for (const auto install : SERVICES) install();
}

void RunBootManager() {
  UpdateDriveBootOptions();
  // A timeout of zero turns the timer off. Left running, it could reset the machine in the middle
  // of a long post flow.
  BootServices()->SetWatchdogTimer(0, 0, 0, nullptr);

  const auto* post = LocateProtocol<PostServicesProtocol>();
  if (!post) return DebugPrint("board: the driver is not there\n");
  DebugPrint("board: starting the post flow\n");
  const EFI_STATUS status = post->RunPostFlow();
  DebugPrint("board: the post flow ended: %r\n", status);
}

}  // namespace board
