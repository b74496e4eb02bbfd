#include <gmock/gmock.h>

#include "engine/support/strings.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/setup_rig.h"
#include "platform/firmware.h"
#include "platform/uefi/setup_services.h"

namespace {

using namespace sandbox::key;
using sandbox::Bytes;
using testing::ElementsAre;

constexpr char16_t BCLK[] = u"BCLK Frequency (MHz)";

// What a caller other than the board answers. It never produces a profile.
UserProfileResult answer;
UserProfileResult EFIAPI Answer(UserProfileMode, uint64_t*, void**) { return answer; }

class UserProfile : public testing::Test, protected SetupRig {
 protected:
  void SetUp() override { OpenSetup(); }
  void TearDown() override { EXPECT_EQ(stick.OpenFiles(), 0u); }

  void OpenPage() {
    OpenTab(u"Tool");
    Activate(u"KOLT User Profile");
  }
  void OpenPageForAnotherCaller() {
    machine.Start([] { LocateProtocol<SetupServicesProtocol>()->LaunchUserProfile(Answer); });
  }
  void LeavePage() {
    Press(ESC);
    Press(ENTER);
  }
  void GiveName(std::u16string_view name) {
    Type(name);
    Press(ENTER);
  }
  void ExpectMessage(std::u16string_view text) {
    EXPECT_TRUE(Shows(text)) << UnicodeToAsciiDup(text);
    Press(ENTER);
  }
  void LoadFocusedFile() {
    Press(ENTER);
    ExpectMessage(u"Do you want to load the BIOS settings?");
  }
  void SetClock(std::u16string_view digits) {
    OpenTab(u"Tuning");
    EnterNumber(BCLK, digits);
  }
  std::u16string Clock() {
    OpenTab(u"Tuning");
    return ValueOf(BCLK);
  }

  sandbox::Drive& disk = machine.AddDrive(sandbox::Bus::NVME);
  sandbox::Drive& stick = machine.AddDrive(sandbox::Bus::USB);
};

TEST_F(UserProfile, ComesBackAsItWasSavedUnlessItIsDamaged) {
  stick.Write(u"\\fast.CMO", Bytes(5000, 1));
  SetClock(u"105");
  OpenPage();
  Press(F2);
  GiveName(u"fast");
  ExpectMessage(u"BIOS settings saved: fs1:\\fast.CMO");
  EXPECT_THAT(stick.Files(), ElementsAre(u"\\fast.CMO"));
  LeavePage();
  EXPECT_EQ(FocusedText(), u"KOLT User Profile");

  SetClock(u"110");
  const Bytes sound = *stick.Read(u"\\fast.CMO");
  Bytes damaged = sound;
  damaged.back() ^= 1;
  stick.Write(u"\\fast.CMO", damaged);
  OpenPage();
  LoadFocusedFile();
  ExpectMessage(u"(File has been damaged)");
  LeavePage();
  EXPECT_EQ(Clock(), u"110");

  stick.Write(u"\\fast.CMO", sound);
  OpenPage();
  LoadFocusedFile();
  ExpectMessage(u"BIOS settings loaded successfully!");
  LeavePage();
  EXPECT_EQ(Clock(), u"105");
}

TEST_F(UserProfile, AFailedSaveSaysSoAndLeavesTheOldFile) {
  const Bytes old = {1, 2, 3};
  stick.Write(u"\\old.CMO", old);
  stick.MakeFolder(u"\\sub");
  const auto expectRefusal = [&](std::u16string_view name, std::u16string_view message) {
    Press(F2);
    GiveName(name);
    ExpectMessage(message);
    EXPECT_THAT(stick.Files(), ElementsAre(u"\\old.CMO"));
    EXPECT_EQ(stick.Read(u"\\old.CMO"), old);
  };
  OpenPageForAnotherCaller();
  expectRefusal(u"old", u"failed to save the profile");
  LeavePage();

  OpenPage();
  expectRefusal(u"sub\\x", u"A file name cannot contain");
  stick.SetCapacity(100);
  expectRefusal(u"old", u"failed to save the profile");
  // So full that not even an empty file can be made: that is no reason to blame the format.
  stick.SetCapacity(0);
  expectRefusal(u"old", u"failed to save the profile");
  stick.SetReadOnly(true);
  expectRefusal(u"old", u"NTFS format is not supported");
  // Nor does a draft that an earlier save left behind.
  stick.SetReadOnly(false);
  stick.Write(u"\\old.CMO.tmp", old);
  stick.SetReadOnly(true);
  Press(F2);
  GiveName(u"old");
  ExpectMessage(u"NTFS format is not supported");
}

TEST_F(UserProfile, EachResultOfALoadHasItsMessage) {
  stick.Write(u"\\a.cmo", {1});
  OpenPageForAnotherCaller();
  const std::pair<int, const char16_t*> cases[] = {
      {-2, u"this platform"}, {-3, u"this CPU family"}, {-4, u"this control version"}, {1, u"(Unknow error)"}};
  for (const auto& [result, text] : cases) {
    answer = static_cast<UserProfileResult>(result);
    LoadFocusedFile();
    ExpectMessage(text);
  }
  stick.FailReads(true);
  LoadFocusedFile();
  ExpectMessage(u"failed to read the profile");
}

TEST_F(UserProfile, TheTextGoesIntoTheFolderThatIsShown) {
  sandbox::Drive& second = machine.AddDrive(sandbox::Bus::USB);
  second.Write(u"\\profiles\\all_setting.txt", Bytes(100'000, 'x'));
  second.Write(u"\\profiles\\quiet.cmo", Bytes(666, 1));
  OpenPage();
  Press(F10);
  Press(LEFT);
  Press(DOWN);
  Press(ENTER);
  Press(ENTER);
  EXPECT_TRUE(Find(u"File Path: fs2:\\profiles\\"));
  EXPECT_TRUE(Find(u"fs2:\\")) << "a drive is listed by the path to its root";
  Screenshot("user_profile");
  Press(F2.Control());
  GiveName(u"all");
  ExpectMessage(u"all_setting.txt");

  const std::u16string text = Ucs2FromBytes(*second.Read(u"\\profiles\\all_setting.txt"));
  EXPECT_TRUE(text.starts_with(u"\uFEFF[20") && text.substr(21, 3) == u"]\r\n" && text.ends_with(u"]\r\n"));
  EXPECT_NE(text.find(u"\r\nBCLK Frequency (MHz) [100]\r\n"), text.npos);
  EXPECT_EQ(text.find(u"Password"), text.npos);

  Press(ENTER);
  EXPECT_TRUE(Find(u"File Path: fs2:\\"));
  Click(u"Exit");
  Click(u"No");
  Click(u"Exit");
  Click(u"Yes");
  EXPECT_TRUE(IsAdvancedPageShown());
}

TEST_F(UserProfile, ALongListScrollsToItsLastFile) {
  for (char16_t letter = u'a'; letter <= u'z'; ++letter) stick.Write(std::u16string{u'\\', letter} + u".cmo", {1});
  OpenPage();
  Press(DOWN, 25);
  Screenshot("user_profile_long");
  const CElement* last = Find(u"01/02/2024 03:04              1        z.cmo");
  ASSERT_TRUE(last);
  EXPECT_LT(last->GetScreenRect().bottom, Find(u"Help")->GetAbsoluteY());
}

TEST_F(UserProfile, WithoutAUsbDriveUsesTheOthersAndWithoutAnyRefuses) {
  stick.Unplug();
  disk.Write(u"\\kept.cmo", {1});
  OpenPage();
  EXPECT_FALSE(Shows(u"Unable to launch KOLT User Profile"));
  EXPECT_TRUE(Find(u"File Path: fs0:\\"));
  EXPECT_TRUE(Shows(u"kept.cmo"));
  LeavePage();

  disk.Unplug();
  OpenPage();
  EXPECT_TRUE(Shows(u"Unable to launch KOLT User Profile"));
}

}  // namespace
