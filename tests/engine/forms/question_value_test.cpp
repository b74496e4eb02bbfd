#include "engine/forms/question_value.h"

#include "engine/settings_fixture.h"

namespace settings {
namespace {

class QuestionValue : public SettingsTest {
 protected:
  void Link(uint16_t from, uint16_t to) {
    QuestionRecord& link = AddQuestion(from, 0, Question(EFI_IFR_REF_OP, 1, NO_STORAGE_OFFSET, Words({to})));
    link.controlType = CONTROL_TYPE_SUBMENU;
    link.targetPageIndex = to;
  }
  // Pages 1 and 2 lead to each other; page 3 stands apart. Every byte has been edited from 0 to 1.
  uint32_t EditThreePages() {
    const uint32_t nic = AddNicVarstore({0, 0, 0});
    Store(0, {0, 0, 0});
    for (uint16_t page = 1; page <= 3; ++page) {
      AddByteQuestion(page, 0, page - 1);
      AddByteQuestion(page, nic, page - 1);
    }
    AddQuestion(1, 0, Question(EFI_IFR_TIME_OP, 2, 0, {EFI_IFR_STORAGE_TIME}));
    Link(1, 2);
    Link(2, 1);
    Link(2, NO_TARGET_PAGE);
    LoadVariableCache();
    Edit(0, 0, {1, 1, 1});
    Edit(nic, 0, {1, 1, 1});
    return nic;
  }
};

TEST_F(QuestionValue, SubmittingStoresThePageAndItsSubPagesOnly) {
  const uint32_t nic = EditThreePages();
  EXPECT_EQ(SubmitPageValues(1), EFI_SUCCESS);
  EXPECT_EQ(Join({Stored(0), driver.block}), (Bytes{1, 1, 0, 1, 1, 0}));
  EXPECT_EQ(driver.routed.size(), 1u);
  EXPECT_EQ(Join({Cached(0), Cached(nic)}), Bytes(6, 1)) << "the other page's edits stay pending";

  machine.Nvram().FailNthWrite(1);
  EXPECT_EQ(SubmitPageValues(3), EFI_DEVICE_ERROR);
  EXPECT_EQ(driver.block, Bytes(3, 1));
}

TEST_F(QuestionValue, DiscardingTakesBackThePageAndItsSubPagesOnly) {
  const uint32_t nic = EditThreePages();
  EXPECT_EQ(DiscardPageValues(1), EFI_SUCCESS);
  EXPECT_EQ(Join({Cached(0), Cached(nic)}), (Bytes{0, 0, 1, 0, 0, 1}));
}

TEST_F(QuestionValue, SubmittingNeverStoresAMarkerOrALanguageIndex) {
  Store(VARIABLE_BOOT_ORDER, Words({1}));
  Store(VARIABLE_LANGUAGE, Ascii("en-US"));
  AddByteQuestion(1, VARIABLE_BOOT_ORDER, 0);
  AddByteQuestion(1, VARIABLE_LANGUAGE, 0);
  LoadVariableCache();
  SetCachedValue(VARIABLE_BOOT_ORDER, Words({0xFFFF}));
  EXPECT_EQ(SubmitPageValues(1), EFI_SUCCESS);
  EXPECT_TRUE(machine.Nvram().Writes().empty());
}

TEST_F(QuestionValue, RefreshingTakesAChangedStoreElseAsksTheDriver) {
  const uint32_t nic = AddNicVarstore({1, 2});
  QuestionRecord& question = AddByteQuestion(1, nic, 1);
  question.flags = QUESTION_FLAG_CALLBACK;
  std::vector<EFI_BROWSER_ACTION> actions;
  driver.onCallback = [&](EFI_BROWSER_ACTION action, auto, auto&) {
    actions.push_back(action);
    return EFI_UNSUPPORTED;
  };
  LoadVariableCache();
  driver.block = {8, 9};
  EXPECT_EQ(ReadControlValue(question), EFI_SUCCESS);
  EXPECT_EQ(Cached(nic), (Bytes{1, 9}));
  EXPECT_FALSE(Settings().Changed());
  EXPECT_TRUE(actions.empty());
  EXPECT_EQ(ReadControlValue(question), EFI_SUCCESS);
  EXPECT_EQ(actions, std::vector{EFI_BROWSER_ACTION_RETRIEVE});

  EXPECT_EQ(ReadControlValue(AddByteQuestion(1, nic, 2)), EFI_NOT_FOUND);
  EXPECT_EQ(ReadControlValue(AddQuestion(1, nic, Question(EFI_IFR_ACTION_OP, 1, 0))), EFI_UNSUPPORTED);
}

TEST_F(QuestionValue, AStoredDateOrTimeKeepsEachFieldInRange) {
  const QuestionRecord& date = AddQuestion(1, 0, Question(EFI_IFR_DATE_OP, 1, 0));
  const QuestionRecord& time = AddQuestion(1, 0, Question(EFI_IFR_TIME_OP, 2, 4));
  Store(0, {0, 0, 6, 99, 99, 30, 0});
  LoadVariableCache();
  const EFI_TIME wanted = {.Year = 0x07EA, .Month = 13, .Day = 32, .Hour = 24, .Minute = 60, .Second = 59};
  EXPECT_EQ(SetDateTimeValue(date, wanted), EFI_SUCCESS);
  EXPECT_EQ(SetDateTimeValue(time, wanted), EFI_SUCCESS);
  EXPECT_EQ(Cached(0), (Bytes{0xEA, 0x07, 6, 1, 0, 30, 59}));
  EFI_TIME read = {};
  GetDateTimeValue(date, read);
  GetDateTimeValue(time, read);
  EXPECT_EQ(std::tuple(read.Year, read.Month, read.Minute), std::tuple(2026, 6, 30));
}

TEST_F(QuestionValue, TheClockAndTheAlarmAreKeptApart) {
  const auto dateIn = [&](uint8_t storage) { return AddQuestion(1, 0, Question(EFI_IFR_DATE_OP, 1, 0, {storage})); };
  EXPECT_EQ(SetDateTimeValue(dateIn(EFI_IFR_STORAGE_TIME), {2030, 1, 1}), EFI_SUCCESS);
  EXPECT_EQ(SetDateTimeValue(dateIn(EFI_IFR_STORAGE_WAKEUP), {2031, 1, 1}), EFI_SUCCESS);
  EFI_TIME clock = {}, alarm = {};
  GetDateTimeValue(QuestionRecord(), clock);
  GetDateTimeValue(dateIn(EFI_IFR_STORAGE_WAKEUP), alarm);
  EXPECT_EQ(std::tuple(clock.Year, alarm.Year), std::tuple(2030, 2031));
  EXPECT_EQ(GetDateTimeValue(dateIn(EFI_IFR_STORAGE), clock), EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace settings
