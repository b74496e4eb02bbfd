#include "gui/core/paint_manager.h"
#include "pages/setup_rig.h"
#include "platform/firmware.h"

namespace {

using namespace sandbox::key;

class ScreenshotTest : public testing::Test, public SetupRig {
 protected:
  void SetUp() override { OpenSetup(); }

  sandbox::Drive& disk = machine.AddDrive(sandbox::Bus::SATA);
  sandbox::Drive& stick = machine.AddDrive(sandbox::Bus::USB);
};

TEST_F(ScreenshotTest, WritesTheScreenBeneathItsDialogAndReturnsToIt) {
  const EFI_TIME time = {.Year = 2025, .Month = 12, .Day = 18, .Hour = 9, .Minute = 30, .Second = 5};
  Press(F1);
  // A column that the clock does not cross.
  constexpr int COLUMN = 512;
  std::vector<kit::Pixel> shown;
  for (int y = 767; y >= 0; --y) shown.push_back(GetPaintManager().GetScreenBitmap().At(COLUMN, y));
  Press(F12);
  EXPECT_TRUE(Shows(u"fs0:\\ [USB "));
  Screenshot("capture_dialog");
  RuntimeServices()->SetTime(&time);
  Press(ENTER);
  EXPECT_TRUE(Find(u"Image saved in fs1:\\251218093005.BMP"));
  Press(ENTER);
  EXPECT_TRUE(Shows(u"General Help"));

  const sandbox::Bytes file = stick.Read(u"\\251218093005.BMP").value();
  ASSERT_EQ(file.size(), 3'145'782u);
  for (size_t row = 0; row < shown.size(); ++row) {
    ASSERT_EQ(sandbox::Load<kit::Pixel>(&file[54 + 4 * (1024 * row + COLUMN)]), shown[row]) << row;
  }
  EXPECT_EQ(stick.OpenFiles(), 0u);
}

TEST_F(ScreenshotTest, AMessageBoxLetsOnlyTheCaptureKeyThrough) {
  Press(ESC);
  ASSERT_TRUE(Shows(u"Quit without saving?"));
  Press(F1);
  EXPECT_FALSE(Shows(u"General Help"));
  Press(F12);
  EXPECT_TRUE(Shows(u"fs0:\\ [USB "));
}

TEST_F(ScreenshotTest, AFailureIsReportedAndLeavesNoFile) {
  stick.SetReadOnly(true);
  Press(F12);
  Press(ENTER);
  EXPECT_TRUE(Shows(u"NTFS format is not supported"));
  Press(ENTER);

  stick.SetReadOnly(false);
  stick.SetCapacity(1 << 20);
  Press(F12);
  Press(ENTER);
  EXPECT_TRUE(Shows(u"out of resources"));
  Press(ENTER);

  Press(F12);
  Click(u"Cancel");
  EXPECT_TRUE(stick.Files().empty());
}

}  // namespace
