/*
 * Runs the date and time dialog against the virtual clock. The fixture sets a known time and opens
 * the dialog; tests then replace fields, found by the digits they show, and read the clock back to
 * see what was written.
 */
#include "pages/date_time/date_time_dialog.h"

#include "pages/advanced/advanced_mode.h"
#include "pages/setup_rig.h"
#include "platform/firmware.h"

namespace {

using namespace sandbox::key;

EFI_STATUS EFIAPI RefuseTime(const EFI_TIME*) { return EFI_DEVICE_ERROR; }

class DateTimeDialogTest : public testing::Test, public SetupRig {
 protected:
  void SetUp() override {
    OpenSetup();
    // No two parts show the same digits, so Click() can find a field by its text.
    const EFI_TIME time = {.Year = 2024, .Month = 1, .Day = 31, .Hour = 10, .Minute = 20, .Second = 40};
    RuntimeServices()->SetTime(&time);
    machine.Run(OpenDateTimeDialog);
    Settle();
  }

  void Replace(std::u16string_view shown, std::u16string_view digits) {
    Click(shown);
    Type(digits);
    Press(ENTER);
  }

  // Minutes and seconds are left out because the clock keeps running during a test.
  static std::array<int, 4> ClockDateAndHour() {
    EFI_TIME now = {};
    RuntimeServices()->GetTime(&now, nullptr);
    return {now.Year, now.Month, now.Day, now.Hour};
  }
};

TEST_F(DateTimeDialogTest, FollowsTheClockUntilTheFirstEditAndCancelWritesNothing) {
  machine.RunFor(3000);
  EXPECT_FALSE(Find(u"40"));
  Type(u"6");
  Press(RIGHT);
  const auto frozen = Texts();
  machine.RunFor(3000);
  EXPECT_EQ(Texts(), frozen);
  Screenshot("date_time_dialog");
  Click(u"Cancel");
  EXPECT_EQ(ClockDateAndHour(), (std::array{2024, 1, 31, 10}));
}

TEST_F(DateTimeDialogTest, ShowsTwoDigitsForEachPartButTheYearAsAClockReads) {
  EXPECT_TRUE(Find(u"01"));
  EXPECT_FALSE(Find(u"1"));
  Replace(u"20", u"5");
  EXPECT_TRUE(Find(u"05"));
  Replace(u"05", u"0");
  EXPECT_TRUE(Find(u"00"));
  EXPECT_TRUE(Find(u"2024"));
}

TEST_F(DateTimeDialogTest, KeepsTheDateValidAndSavesIt) {
  Replace(u"01", u"2");
  EXPECT_TRUE(Find(u"29"));
  // The year is held at 1998, the text the next step looks for. That is no leap year, so the 29th
  // becomes the 28th.
  Replace(u"2024", u"1990");
  EXPECT_TRUE(Find(u"28"));
  // The upper end is held too: 2100 is saved as 2097.
  Replace(u"1998", u"2100");
  Replace(u"10", u"24");
  EXPECT_TRUE(Shows(u"Invalid Input Range"));
  Press(ENTER);
  // Without Enter: leaving the field commits it.
  Type(u"7");
  Click(u"Save");
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_EQ(ClockDateAndHour(), (std::array{2097, 2, 28, 7}));
}

TEST_F(DateTimeDialogTest, SaysSoWhenTheClockRefuses) {
  // Replaced only now, since SetUp needs the working service.
  RuntimeServices()->SetTime = RefuseTime;
  Click(u"Save");
  EXPECT_TRUE(Shows(u"could not be set"));
  Press(ENTER);
  EXPECT_TRUE(Shows(u"System Date & Time setting"));
}

}  // namespace
