/*
 * Opens the driver health and Secure Boot pages and checks their rows as a user would meet them.
 * Repairing the controller must also change the driver's row on the page before.
 */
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
  // Going back shows whether the driver list was read again after the repair.
  rig.Press(sandbox::key::ESC);
  EXPECT_TRUE(rig.Shows(u"Drive Cache Driver     Healthy"));

  rig.OpenTab(u"Boot");
  rig.Activate(u"Secure Boot");
  rig.Screenshot("secure_boot");
  EXPECT_EQ(rig.ValueOf(u"Platform Key (PK)"), u"No Keys");
  EXPECT_EQ(rig.ValueOf(u"Signature Checks"), u"Not Active");
  // A drop-down would promise a choice that the read-only states do not offer.
  for (const auto* prompt : {u"Signature Checks", u"Platform Key (PK)"}) {
    // The widget's type is checked because the shown value alone would look the same in either.
    EXPECT_EQ(rig.ValueNode(prompt)->type, WidgetType::Text) << testing::PrintToString(prompt);
  }
  EXPECT_EQ(rig.ValueNode(u"Secure Boot")->type, WidgetType::PopupSelect);
}

}  // namespace
