// How much of the flash chip and of the pool the driver takes.
#include <filesystem>

#include "bench/bench.h"
#include "engine/setup_data/setup_data.h"
#include "pages/actions/change_pages.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/flash_utility.h"
#include "pages/rows/list_rows.h"
#include "pages/secure_erase/secure_erase.h"
#include "pages/setup_rig.h"

namespace {

using namespace sandbox::key;

constexpr double KIB = 1024;

// The larger of the two deliverables, which ./bench builds first.
double DeliverableKib(const std::string& extension) {
  const std::string stem = SOURCE_ROOT "/build/firmware/SetupFront";
  // A missing deliverable makes file_size throw, which ends the figure's process abnormally and so
  // counts as a failure. KIB is a double, so no fraction is lost: 2097153 bytes come to just over
  // 2048 and break the limit of driver_kib.
  return std::max(std::filesystem::file_size(stem + extension), std::filesystem::file_size(stem + "G6" + extension)) /
         KIB;
}

const bench::Figure DRIVER("driver_kib", 2048, [] { return DeliverableKib(".efi"); });
const bench::Figure VOLUME("volume_kib", 8192, [] { return DeliverableKib(".fv"); });

const bench::Figure POOL("peak_pool_mib", 96, [] {
  SetupRig rig;
  rig.machine.AddDrive(sandbox::Bus::USB);
  rig.OpenSetup();
  for (const PageRecord& page : CurrentTables().pages) {
    if (!CanShowPage(page)) continue;
    rig.machine.Run([&] { ShowAdvancedPageById(page.pageIndex); });
    rig.Press(END);
  }
  for (const sandbox::Key key : {F1, ESC, F3, ESC, F6, ESC, F9, ESC, F10, ESC, F7, F8, ESC, F7, F11}) rig.Press(key);
  // The plus turns the lambda into a plain function pointer, since the elements of a braced list
  // must share one type to be looped over.
  for (void (*open)() : {OpenLastModifiedPage, OnSecureEraseAction, +[] { EnterZyFlash(); }}) {
    rig.machine.Start(open);
    rig.Settle();
  }
  // One rig serves the whole tour, so whatever a page keeps after it is left adds to this peak.
  return rig.machine.Pool().PeakBytes() / KIB / KIB;
});

}  // namespace
