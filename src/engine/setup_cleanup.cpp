#include "engine/setup_cleanup.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/form_parser.h"
#include "engine/forms/refresh_events.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_view.h"
#include "engine/support/post_status.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware.h"

namespace {

// From this depth on, an outer run of the post flow is still inside the view.
constexpr uint64_t NESTING_WITH_VIEW_IN_USE = 3;

void EndSetupView() {
  if (!Links.setupView) return;
  if (Post.flowNesting < NESTING_WITH_VIEW_IN_USE) {
    Links.setupView->Destroy();
  } else {
    Links.setupView->StopRunning();
  }
}

void ResetTextConsole() {
  auto* console = SystemTable()->ConOut;
  if (!console) return;
  console->Reset(console, false);
  console->ClearScreen(console);
  console->EnableCursor(console, false);
}

}  // namespace

EFI_STATUS SetupCleanup(EFI_STATUS status) {
  EndSetupView();
  CloseAllRefreshEvents();
  CallAllControlCallbacks(EFI_BROWSER_ACTION_FORM_CLOSE);
  ReleaseVariableCache();
  FreeDynamicPages();
  FreeGlyphWidthCache();
  ResetTextConsole();
  return status;
}
