/*
 * Checks that setup pages follow form sets that drivers add, replace or remove while the browser
 * is open. The database reports such changes, and Pass handles them as one turn of the message
 * loop would, then returns the log of pages removed, built and shown. Edits not yet stored must
 * survive a rebuild, and refresh events must not pile up. VARIABLE_DYNAMIC_PAGE_COUNT counts form
 * sets, not pages.
 */
#include "engine/forms/dynamic_pages.h"
#include "engine/interfaces/links.h"

#include <gtest/gtest.h>

#include "engine/fixtures/forms_rig.h"
#include "engine/forms/conditions.h"
#include "engine/forms/hii_notifications.h"
#include "engine/hii/callback_context.h"

namespace {

using namespace ifr;
using sandbox::Bytes;

// A form set on page 1 lists the others, and stays.
class DynamicPagesTest : public testing::Test, protected FormsRig {
 protected:
  void SetUp() override {
    AddDriver(SECOND_GUID, FormSet(SECOND_GUID, {Form(1, {Text()})}));
    ASSERT_EQ(Open(), EFI_SUCCESS);
    Links.formPages = &pages;
    // New sets hang below page 1, which is also the page being shown.
    Links.dynamicPageParent = Browsing().currentPage = 1;
  }

  // What one pass of the message loop asks of the pages.
  std::string Pass() {
    ProcessHiiNotifications();
    DrainHiiNotifications();
    // One pass must leave nothing waiting, or work would leak into the next log.
    EXPECT_FALSE(HiiNotificationsPending());
    return pages.TakeLog();
  }

  static List TwoForms(const List& more = {}) {
    // The checkbox has no offset, so its value lives in the engine alone. Question 2 depends on
    // question 1 and owns a refresh event.
    return {Form(1, {Goto(2, {9}), Numeric({1, 0}, 1, {Default(0, u8(50))}), Checkbox({3})}),
            Form(2, {SuppressIf({EqIdVal(1, 8)}, {Numeric({2, 1}, 1, {Op(EFI_IFR_REFRESH_ID_OP, FIRST_GUID)})}),
                     Join(more)})};
  }
  static int Count() { return CachedValue(VARIABLE_DYNAMIC_PAGE_COUNT)[0]; }
};

TEST_F(DynamicPagesTest, AddedReplacedAndRemoved) {
  const size_t events = machine.EventCount();
  FakeFormDriver& driver = AddForms(TwoForms(), {7, 9});
  EXPECT_EQ(Pass(), "build 2, build 3");
  EXPECT_EQ(GetPageByIndex(2)->parentIndex, 1);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(ValueOf(1), 7u);
  // The driver's 7 wins as the value, while 50 is kept as the default.
  EXPECT_EQ(Settings().standardDefaults[Find(1).variableIndex][0], 50);

  Edit(1, 8);
  Edit(3, 1);
  const QuestionRecord* row = &Find(2);
  Browsing().currentPage = 3;
  driver.ReplaceForms(StoredFormSet(TwoForms(), 2));
  // Two replacements before a pass lead to one rebuild.
  driver.ReplaceForms(StoredFormSet(TwoForms(), 2));
  EXPECT_EQ(Pass(), "remove 2, remove 3, build 2, build 3, show 3");
  // A form set of the same shape gets its old page numbers and records back, so pointers to them
  // stay good.
  EXPECT_EQ(row, &Find(2));
  // The unsaved 8 outlives the rebuild and hides question 2.
  EXPECT_EQ(EvaluateControlCondition(*row), COND_SUPPRESS);
  EXPECT_EQ(ValueOf(3), 1u);

  driver.ReplaceForms(StoredFormSet(TwoForms({Text()}), 2));
  // The second form has grown and no longer fits its place, so it moves to page 4; the goto and
  // the page on display follow it.
  EXPECT_EQ(Pass(), "remove 2, remove 3, build 2, build 4, show 4");
  EXPECT_EQ(Find(9).targetPageIndex, 4);
  EXPECT_EQ(GetPageByIndex(4)->parentIndex, 2);
  EXPECT_EQ(Count(), 2);
  // Replacing must close the old refresh event before making a new one.
  EXPECT_EQ(machine.EventCount(), events + 1);
  ASSERT_EQ(StoreAll(), EFI_SUCCESS);
  EXPECT_EQ(driver.store, (Bytes{8, 9}));

  driver.Remove();
  EXPECT_EQ(Pass(), "remove 2, remove 4, show 1");
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(machine.EventCount(), events);
  // A removed record may still be asked about, and then has no condition.
  EXPECT_EQ(EvaluateControlCondition(*row), COND_NONE);
  EXPECT_FALSE(CheckNoSubmitIf());
  EXPECT_EQ(StoreAll(), EFI_SUCCESS);
  EXPECT_EQ(ResetDynamicPageState(), EFI_SUCCESS);
  EXPECT_EQ(pages.TakeLog(), "");
}

TEST_F(DynamicPagesTest, DefaultsStandInOnlyForValuesThatCannotBeRead) {
  AddDriver(FIRST_GUID, StoredFormSet(TwoForms(), 2));
  Pass();
  // This driver was given no stored bytes, so the default fills in.
  EXPECT_EQ(ValueOf(1), 50u);
}

TEST_F(DynamicPagesTest, AVarstoreThatChangesSizeIsReadAgain) {
  FakeFormDriver& driver = AddForms(TwoForms(), {7, 9});
  Pass();
  driver.store = {7, 9, 11, 12};
  // Grows the varstore from two bytes to four; the old cache is too short for question 4.
  driver.ReplaceForms(StoredFormSet(TwoForms({Numeric({4, 3})}), 4));
  Pass();
  Edit(4, 13);
  ASSERT_EQ(StoreAll(), EFI_SUCCESS);
  EXPECT_EQ(driver.store, (Bytes{7, 9, 11, 13}));
}

TEST_F(DynamicPagesTest, AFormFilledInRightAfterPublishingArrivesFilledIn) {
  AddForms({Form(1, {})}, {7, 9}).ReplaceForms(StoredFormSet(TwoForms(), 2));
  // Both reports are handled as one arrival, without a removal first.
  EXPECT_EQ(Pass(), "build 2, build 3");
}

TEST_F(DynamicPagesTest, ARemovalOfAListNotYetSeenLeavesItsArrivalStanding) {
  AddForms(TwoForms(), {7, 9}).Remove();
  EXPECT_EQ(Pass(), "build 2, build 3");
  EXPECT_EQ(Count(), 2);
}

TEST_F(DynamicPagesTest, OnlyCountedSetsLowerTheCount) {
  // One set has another class GUID and the other package is a bare form without a form set.
  // Neither was counted on arrival, so its removal must leave the count alone.
  FakeFormDriver& foreignClass = AddDriver(FIRST_GUID, FormSet(FIRST_GUID, TwoForms(), FIRST_GUID));
  FakeFormDriver& malformed = AddDriver(FIRST_GUID, Form(1, {}));
  EXPECT_EQ(Pass(), "");
  foreignClass.Remove();
  malformed.Remove();
  EXPECT_EQ(Pass(), "");
  EXPECT_EQ(Count(), 1);
}

TEST_F(DynamicPagesTest, ADriverMayReplaceItsFormsFromItsCallback) {
  const List forms = {Form(1, {Numeric({1, 0, EFI_IFR_FLAG_CALLBACK})})};
  FakeFormDriver& driver = AddForms(forms, {7});
  Pass();
  // The callback runs in the middle of an edit, so the pages are not rebuilt until the next pass.
  driver.onCallback = [&](auto&&...) { return driver.ReplaceForms(StoredFormSet(forms, 1)); };
  EXPECT_EQ(Edit(1, 8), EFI_SUCCESS);
  EXPECT_EQ(Pass(), "remove 2, build 2");
  EXPECT_EQ(ValueOf(1), 8u);
}

}  // namespace
