// The engine's cache of the boot order, over the post layer's list of options.
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/settings_fixture.h"
#include "post/boot/boot_manager.h"

namespace settings {
namespace {

using Cache = SettingsTest;

TEST_F(Cache, AnOrderShowsDisabledOptionsAsTheMarkerAndIsEditedAsAList) {
  Links.post->BootDisabledMarker() = 0xFFFE;
  for (const uint32_t attributes : {LOAD_OPTION_ACTIVE, LOAD_OPTION_HIDDEN, 0u}) {
    std::vector<BootOption>& options = CurrentBootManager().bootOptions;
    options.push_back({.number = static_cast<uint16_t>(options.size()), .attributes = attributes});
  }
  Store(VARIABLE_BOOT_ORDER, Words({0, 1, 2}));
  LoadVariableCache();
  EXPECT_EQ(Cached(VARIABLE_BOOT_ORDER), Words({0, 1, 0xFFFE}));
  EXPECT_EQ(Edit(VARIABLE_BOOT_ORDER, 0, Words({1})), EFI_SUCCESS);
  EXPECT_EQ(Cached(VARIABLE_BOOT_ORDER), Words({1, 0, 0xFFFE}));
}

}  // namespace
}  // namespace settings
