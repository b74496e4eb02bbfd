/*
 * Brings up the graphical front end, runs it and takes it down again. RunGraphicalSetup marks
 * setup as running, GraphicalSetupEntry prepares display, pointer and images and starts the
 * session, and GraphicalSetupMain builds the screen, shows the boot popup if it was asked for,
 * opens the first page and runs the message loop. The inner function's scope objects undo its work
 * first; then the entry clears the screen, lets go of the pointer, cleans up the setup data and
 * resets the machine if the settings need it.
 */
#include "pages/entry/graphical_setup.h"

#include "engine/browser/form_browser.h"
#include "engine/hii/callback_context.h"
#include "engine/interfaces/hooks.h"
#include "engine/setup_cleanup.h"
#include "engine/support/nvram.h"
#include "engine/support/system_tables.h"
#include "gui/containers/root_control/root_control.h"
#include "gui/core/application.h"
#include "gui/core/page_host.h"
#include "gui/core/screen_buffer.h"
#include "gui/text/font_table.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/dialogs/invalid_range.h"
#include "pages/dialogs/message_box.h"
#include "pages/dialogs/progress_box.h"
#include "pages/dialogs/select_popup.h"
#include "pages/entry/boot_popup.h"
#include "pages/entry/pages_composer.h"
#include "pages/entry/setup_video_mode.h"
#include "pages/flash_utility.h"
#include "pages/hosted_window/hosted_window.h"
#include "pages/machine_reset.h"
#include "pages/menu/page_display.h"
#include "pages/run_state.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/scope_exit.h"
#include "post/flow/post_flow.h"
#include "post/flow/post_state.h"

namespace {

// Reports success without drawing, so that a driver which asks for a progress bar goes on with its
// work.
EFI_STATUS EFIAPI StartNoProgressBar(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI StepNoProgressBar() { return EFI_SUCCESS; }

// A driver that shows a box has often changed its variables before, so the Advanced Mode asks them again.
EFI_STATUS EFIAPI DriverMessageBox(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* answer) {
  // Stays at cancel when the box fails without an answer, so the page is not refreshed and the
  // caller still gets a defined value.
  uint8_t given = ANSWER_CANCEL;
  const EFI_STATUS status = GuiMessageBox(title, message, type, &given);
  if (given == ANSWER_OK && IsAdvancedPageShown()) RefreshCurrentPage();
  if (answer) *answer = given;
  return status;
}

// While this lives, other drivers get graphical boxes in place of the text ones.
class PostServicesTakeover {
 public:
  // Members are initialized before this body runs, so Swap already finds the protocol and the
  // replacement functions.
  PostServicesTakeover() { Swap(); }
  ~PostServicesTakeover() { Swap(); }

 private:
  // Exchanges the protocol's pointers with the members: the first call installs the graphical
  // functions and keeps the drivers' former ones, the second puts those back. Without the protocol
  // both calls do nothing.
  void Swap() {
    if (!services_) return;
    std::swap(services_->ShowPopupMenu, popupMenu_);
    std::swap(services_->ShowMessageBox, messageBox_);
    std::swap(services_->StartProgressBar, startProgress_);
    std::swap(services_->StepProgressBar, stepProgress_);
    std::swap(services_->ShowProgressBox, progressBox_);
  }

  PostServicesProtocol* const services_ = LocateProtocol<PostServicesProtocol>();
  ShowPopupMenuFunction popupMenu_ = GuiSelectPopup;
  ShowMessageBoxFunction messageBox_ = DriverMessageBox;
  StartProgressBarFunction startProgress_ = StartNoProgressBar;
  StepProgressBarFunction stepProgress_ = StepNoProgressBar;
  ShowProgressBoxFunction progressBox_ = GuiProgressBoxEntry;
};

// On a flash update or recovery boot the Advanced Mode is skipped and only the flash utility
// opens. On other boots a failed Advanced Mode ends setup, and the utility follows only if its
// variable reads 1; an absent variable does not compare equal.
EFI_STATUS OpenFirstPage() {
  const uint32_t bootMode = GetBootMode();
  const bool updateOnly = bootMode == BOOT_ON_FLASH_UPDATE || bootMode == BOOT_IN_RECOVERY_MODE;
  if (!updateOnly) {
    if (const EFI_STATUS status = EnterAdvancedMode(); IsError(status)) return status;
  }
  // The utility works even where NVRAM no longer does, so its status does not end setup.
  if (updateOnly || ReadNvramValue<uint8_t>(u"EnterZyUpdate", EnterZyUpdateGuid) == 1) EnterZyFlash();
  return EFI_SUCCESS;
}

// What the framework asks of the pages, while setup runs.
class SetupPageHost final : public CPageHost {
 public:
  // The leading :: picks the free function; the plain name would make the method call itself.
  void ShowNodePage(MenuNode* node, MenuItem* focusItem) override { ::ShowNodePage(node, focusItem); }
  void ReportInvalidInputRange(WidgetContext* item) override { ::ReportInvalidInputRange(item); }
};

EFI_STATUS GraphicalSetupMain(int width, int height) {
  // A failure here returns before closePages exists, so none of the steps in it run.
  if (!GetRootControl().BuildScreen(width, height)) return EFI_OUT_OF_RESOURCES;
  LoadGuiResources();
  SetupPageHost pageHost;
  GetApplication().SetPageHost(&pageHost);
  GetApplication().SetLiveRefreshAllowed(true);
  // Runs on every return below. Scope objects go in reverse order, so takeover, declared later,
  // gives the drivers their own boxes back before the screen is destroyed, and pageHost, declared
  // earlier, is still alive when the application lets go of it.
  const ScopeExit closePages([] {
    EndRunStates();
    GetRootControl().DestroyScreen();
    ReleaseGuiResources();
    GetApplication().SetPageHost(nullptr);
  });
  const PostServicesTakeover takeover;
  OfferInputPanel();

  if (Post.status == POST_STATUS_BOOT_MENU) {
    // Cleared for the popup, which sets it only for the setup row, and set again afterwards
    // because setup goes on even when the popup returns after nothing booted.
    CurrentPost().setupRequested = false;
    RunGuiBootPopup();
    CurrentPost().setupRequested = true;
  }
  Post.status = POST_STATUS_FRONT_END;
  if (const EFI_STATUS status = OpenFirstPage(); IsError(status)) return status;
  GetApplication().RunMessageLoop();
  return EFI_SUCCESS;
}

void StartPointer(PointerCursorProtocol* pointer, int width, int height) {
  pointer->SetBounds(pointer, 0, 0, width, height);
  pointer->SetSpeed(pointer, POINTER_SPEED_NORMAL);
  pointer->SetCursorState(pointer, POINTER_CURSOR_GRAPHICAL);
  GetApplication().SetPointerAdapter(std::make_unique<PointerAdapter>(pointer));
}

void ClearScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, int width, int height) {
  // A video fill repeats this one zeroed pixel over the rectangle, so the source position and the
  // row length are passed as 0.
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black = {};
  graphics->Blt(graphics, &black, EfiBltVideoFill, 0, 0, 0, 0, width, height, 0);
}

void ResetAfterSetup() {
  // Has to come before both ways to reset, since ResetSystem does not return.
  BeforeSetupResetHook();
  // The platform sets this bit when the new settings need the power taken away.
  if (IoRead8(RESET_CONTROL_PORT) & RESET_CONTROL_FULL) {
    IoWrite8(RESET_CONTROL_PORT, RESET_CONTROL_FULL_RESET_NOW);
  } else {
    RuntimeServices()->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
  }
}

}  // namespace

EFI_STATUS GraphicalSetupEntry() {
  auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  auto* pointer = LocateProtocol<PointerCursorProtocol>();
  if (!graphics || !pointer) return EFI_NOT_FOUND;

  // The mode comes first because the resolution read next sets the layout scale, the screen buffer
  // and the pointer's bounds. Without a mode 1024 wide, the sizes of the current one are used.
  SelectGopMode1024();
  const int width = static_cast<int>(graphics->Mode->Info->HorizontalResolution);
  const int height = static_cast<int>(graphics->Mode->Info->VerticalResolution);
  SetLayoutScale(width, height);
  GetScreenBuffer().Reset(graphics, width, height);
  StartPointer(pointer, width, height);
  auto* images = LocateProtocol<ImageResourceProtocol>();
  // The image service is optional, unlike graphics and pointer; without it the run goes on and the
  // matching close is skipped too.
  if (images) images->OpenImageSet(&GuiImagePackGuid);

  SetupSession session{.composer = &PagesComposer()};
  // Lasts until the function returns, so SetupCleanup and the reset hook still run while
  // RunningSetup points to the session.
  const ScopedValue running(RunningSetup, &session);
  const EFI_STATUS status = GraphicalSetupMain(width, height);

  if (images) images->CloseImageSet(&GuiImagePackGuid);
  ClearScreen(graphics, width, height);
  pointer->HideCursor(pointer);
  GetApplication().SetPointerAdapter(nullptr);
  GetScreenBuffer().Reset(nullptr, 0, 0);
  // Depends on the loaded data and not on status, so a start that failed after loading is cleaned
  // up as well.
  if (session.setupDataLoaded) SetupCleanup(EFI_SUCCESS);
  if (Settings().ResetRequired()) ResetAfterSetup();
  return status;
}

EFI_STATUS RunGraphicalSetup() {
  CancelPostWaitTimer();
  // Covers the whole run, including the cleanup and the reset at its end.
  const ScopedValue inSetup(Browsing().inSetup, true);
  UpdateSetupTitleStrings();
  return GraphicalSetupEntry();
}
