#include <gtest/gtest.h>

#include "pages/setup_rig.h"

namespace {

TEST(PlatformPages, TheHealthPageListsTheSickDriverAndRepairsIt) {
  SetupRig rig;
  rig.OpenSetup();
  rig.OpenTab(u"Advanced");
  rig.Activate(u"Driver Health");
  rig.Activate(u"Drive Cache Driver     Repair Required");
  rig.Screenshot("controller_health");
  rig.Activate(u"Drive Cache     Repair Required");
  EXPECT_TRUE(rig.Shows(u"Drive Cache     Healthy"));
  rig.Press(sandbox::key::ESC);
  EXPECT_TRUE(rig.Shows(u"Drive Cache Driver     Healthy"));

  rig.OpenTab(u"Boot");
  rig.Activate(u"Secure Boot");
  rig.Screenshot("secure_boot");
  EXPECT_EQ(rig.ValueOf(u"Platform Key (PK)"), u"No Keys");
}

}  // namespace
