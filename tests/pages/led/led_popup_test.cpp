#include "engine/hii/hii_strings.h"
#include "engine/support/nvram.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/cached_settings.h"
#include "pages/setup_rig.h"
#include "strings/advanced.h"

namespace {

using namespace sandbox::key;
using sandbox::Bytes;

class LedPopup : public testing::Test, protected SetupRig {
 protected:
  void SetUp() override { OpenSetup(); }

  static Bytes Leds(ByteSpan setup, ByteSpan lighting) { return {setup[315], setup[316], lighting[0], lighting[1]}; }
  static Bytes Cached() { return Leds(FindCachedSettings(u"Setup"), FindCachedSettings(u"SetupLedData")); }
  Bytes Stored() {
    return Leds(*machine.Nvram().Get(u"Setup", SetupVariableGuid),
                *machine.Nvram().Get(u"SetupLedData", SetupVariableGuid));
  }
};

TEST_F(LedPopup, OpensOnThePresentModeAndOnlySavingStoresTheChoice) {
  for (const Bytes& next : {Bytes{0, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 0, 0}}) {
    Press(F4);
    Press(DOWN);
    Press(ENTER);
    EXPECT_EQ(Cached(), next);
  }
  EXPECT_EQ(Stored(), (Bytes{1, 1, 1, 1}));

  Hover(GetHiiString(STR_LED_BUTTON));
  Screenshot("led_tooltip");
  Click(GetHiiString(STR_LED_BUTTON));
  Screenshot("led_popup");
  Click(u"IRID Only");
  Press(F10);
  Press(ENTER);
  EXPECT_EQ(Stored(), (Bytes{0, 0, 1, 1}));
}

TEST_F(LedPopup, ClosesWithoutAChangeAndStaysAwayFromOtherPages) {
  FindCachedSettings(u"Setup")[316] = 0;
  Press(F4);
  machine.Click(100, 500);
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_EQ(Cached(), (Bytes{1, 0, 1, 1}));
  Press(F1);
  Press(F4);
  EXPECT_FALSE(Find(u"All On"));
}

}  // namespace
