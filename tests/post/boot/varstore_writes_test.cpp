// Writing the engine's cached variables through the post layer, which saves the orders with them.
#include <gtest/gtest.h>

#include "engine/fixtures/forms_rig.h"
#include "post/boot/order_editing.h"

namespace {

using namespace ifr;

class FormParserTest : public testing::Test, protected FormsRig {};

TEST_F(FormParserTest, AVarstoreThatCannotBeReadIsRoutedOnlyOnceEdited) {
  FakeFormDriver& driver = AddDriver(FIRST_GUID, StoredFormSet({Form(1, {Numeric({1, 0})})}, 1));
  ASSERT_EQ(Open(), EFI_SUCCESS);
  EXPECT_EQ(WriteCachedVariables(), EFI_SUCCESS);
  EXPECT_TRUE(driver.routed.empty());
  Edit(1, 5);
  WriteCachedVariables();
  EXPECT_EQ(driver.routed.size(), 1u);
}

}  // namespace
