/*
 * Drives the flash utility in a sandboxed machine by keys and clicks, and judges it by the texts
 * on screen, the number of flashes and the way the machine stops. A test fills the stick, reaches
 * the utility through the menu or a boot mode, picks a file, and answers first whether to read it
 * and then whether to update. FlashRig holds the state shared by these steps: its image passes the
 * checks, and its refuses and fails flags turn that same file into a failure.
 */
#include "board/firmware_update.h"
#include "engine/support/print.h"
#include "engine/support/system_tables.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/cached_settings.h"
#include "pages/menu/page_display.h"
#include "update/flash_rig.h"

namespace {

using namespace sandbox;

void OpenDrives(FlashRig& rig) {
  rig.OpenUtility();
  rig.PressTwice(u"via Storage Devices(s)");
}

// The Yes answers the question whether to read the file. What follows depends on the content: a
// failure message, or the question whether to update, which is left open for the caller to answer.
void Read(FlashRig& rig, std::u16string_view file) {
  rig.ClickRow(file);
  rig.Click(u"Yes");
}

// Takes the place of OpenUtility where the utility is met during boot. The board has to be there
// before its boot mode is set, and both before the power comes on, as the boot acts on what it
// finds then.
void StartInBootMode(FlashRig& rig, uint32_t mode, ByteSpan capsule = {}) {
  rig.machine.InstallBoard();
  board::EnterBootMode(mode, capsule);
  rig.machine.PowerOn();
}

TEST(ZyFlash, AnImageIsBrowsedToAndFlashedByKeysAlone) {
  FlashRig rig;
  rig.stick.Write(u"\\A\\B\\OLD.CAP", {1});
  rig.stick.Write(u"\\A\\NEW.CAP", rig.image);
  rig.stick.Write(u"\\A\\NOTES.TXT", {1});
  rig.OpenUtility();
  rig.Press(key::ENTER);
  EXPECT_TRUE(rig.Shows(u"Please select the BIOS update method."));
  rig.Screenshot("flash_method");
  rig.Press(key::ENTER);
  EXPECT_TRUE(rig.Shows(u"Version:  2501"));
  EXPECT_TRUE(rig.Shows(u"fs0:\\ [")) << "a drive is listed by its label, with its size";

  rig.Press(key::ENTER, 2);  // the drive, then A
  // NOTES.TXT lies in the same folder as NEW.CAP, so its absence shows that the list filters
  // files.
  EXPECT_FALSE(rig.Shows(u"NOTES.TXT"));
  // The first row of a folder leads back up and B comes second, so one step down reaches B. Inside
  // B the highlight starts on the row that leads up, and Enter returns to A.
  rig.Press(key::DOWN);
  rig.Press(key::ENTER);
  EXPECT_TRUE(rig.Find(u"File Path: fs0:\\A\\B\\"));
  rig.Press(key::ENTER);
  EXPECT_TRUE(rig.Find(u"File Path: fs0:\\A\\"));
  rig.Press(key::END);
  rig.Screenshot("flash_files");
  // End has gone to the last row, NEW.CAP. The first Enter picks it and the second accepts the
  // question whether to read it.
  rig.Press(key::ENTER, 2);
  EXPECT_TRUE(rig.Shows(u"Model: VYR TREMBLOIR VII KARN\n  Ver. 2502\n  Date: 08/15/2019"));
  rig.Screenshot("flash_confirm");
  rig.Press(key::ENTER);

  ASSERT_TRUE(rig.WaitFor(u"Update successfully!"));
  rig.Settle();
  rig.Screenshot("flash_done");
  EXPECT_EQ(rig.flashes, 1);
  // No key is pressed after the success message: the reset has to come by itself within this span.
  EXPECT_EQ(rig.machine.RunUntilStopped(5100), Stop::COLD_RESET);
}

TEST(ZyFlash, NothingInterruptsAFlash) {
  FlashRig rig({1024, 600});
  rig.stick.Write(u"\\NEW.CAP", rig.image);
  OpenDrives(rig);
  Read(rig, u"NEW.CAP");
  rig.Click(u"Yes");
  // Stops while 60 still remain, so that the input below arrives in the middle of the flash.
  ASSERT_TRUE(rig.machine.RunUntil([&] { return rig.remaining == 60; }));
  rig.Screenshot("flash_progress");
  rig.machine.Click(400, 202);  // the file
  rig.machine.Press(key::ENTER);
  rig.machine.Press(key::ESC);
  // Finished flashes are counted, not started ones: the count is still 0 here.
  EXPECT_EQ(rig.flashes, 0);
  EXPECT_TRUE(rig.Texts().empty());
  EXPECT_TRUE(rig.WaitFor(u"Update successfully!"));
}

TEST(ZyFlash, EachFailureHasItsMessageAndLeavesThePageUsable) {
  FlashRig rig;
  rig.stick.Write(u"\\EMPTY.CAP", {});
  rig.stick.Write(u"\\JUNK.CAP", Bytes(10'000, 0x5A));
  rig.stick.Write(u"\\NOCODE.CAP", images::VolumeWithDriver({1, 2, 3}));
  rig.stick.Write(u"\\NEW.CAP", rig.image);
  OpenDrives(rig);
  // Set ahead of the loop although it matters to NEW.CAP alone: the three files before it are
  // turned down with other messages.
  rig.refuses = true;
  const std::pair<const char16_t*, const char16_t*> cases[] = {{u"EMPTY.CAP", u"Reading failed!"},
                                                               {u"JUNK.CAP", u"not a UEFI BIOS!"},
                                                               {u"NOCODE.CAP", u"not a UEFI BIOS!"},
                                                               {u"NEW.CAP", u"not a proper BIOS!"}};
  for (const auto& [file, message] : cases) {
    Read(rig, file);
    EXPECT_TRUE(rig.Shows(message));
    // Closes the message, as the next round has to click in the file list again.
    rig.Press(key::ENTER);
  }

  rig.refuses = false;
  Read(rig, u"NEW.CAP");
  rig.Click(u"No");
  rig.fails = true;
  Read(rig, u"NEW.CAP");
  rig.Click(u"Yes");
  EXPECT_TRUE(rig.Shows(u"BIOS update failed!") && rig.Shows(u"The chip is worn out."));
  rig.Press(key::ENTER);
  EXPECT_TRUE(rig.Shows(u"[ESC] Exit") && !rig.Shows(u"Processing..."));
  EXPECT_EQ(rig.flashes, 0);
  // Reads that failed, were declined or led to a failed flash must all have closed their file.
  EXPECT_EQ(rig.stick.OpenFiles(), 0u);

  rig.Click(u"Exit");
  rig.Click(u"Yes");
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_EQ(rig.FocusedText(), u"ZY Flash 3 Utility");
  // The resident driver has gone by now.
  rig.Press(key::ENTER);
  rig.PressTwice(u"via Storage Devices(s)");
  EXPECT_TRUE(rig.Shows(u"Model:  VYR TREMBLOIR VII KARN"));
}

TEST(ZyFlash, TheFolderShownIsThatOfTheHighlightedDriveAndTheFocusStaysInSight) {
  FlashRig rig;
  rig.machine.AddDrive(Bus::SATA);  // empty
  rig.stick.Write(u"\\A\\OLD.CAP", {1});
  rig.stick.Write(u"\\NEW.CAP", rig.image);
  OpenDrives(rig);
  // Only moves the highlight: the path and the file list follow it without Enter.
  rig.Press(key::DOWN);
  EXPECT_TRUE(rig.Find(u"File Path: fs1:\\"));
  EXPECT_FALSE(rig.Shows(u"NEW.CAP"));
  rig.Press(key::TAB);
  EXPECT_EQ(rig.FocusedText(), u"Internet (Offline)") << "the empty folder cannot take the focus";

  rig.ClickRow(u"fs0:\\ [");
  EXPECT_TRUE(rig.Find(u"File Path: fs0:\\"));
  rig.ClickRow(u"NEW.CAP");
  rig.Click(u"No");
  rig.Press(key::ENTER);
  EXPECT_TRUE(rig.Shows(u"Do you want to read this file?")) << "the highlight has stayed on the file";
}

TEST(ZyFlash, EscapeOffersToLeaveFromTheChoiceOfMethodToo) {
  FlashRig rig;
  rig.OpenUtility();
  rig.Press(key::ESC);
  ASSERT_TRUE(rig.Shows(u"Do you want to leave ZY Flash 3?"));
  rig.Click(u"No");
  EXPECT_TRUE(rig.Shows(u"Please select the BIOS update method."));
  rig.Press(key::ESC);
  rig.Click(u"Yes");
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_FALSE(rig.Shows(u"Please select the BIOS update method."));
}

// Z.CAP comes after 260 other files, so its index, 260 counted from zero, does not fit in a byte.
// Cut to eight bits it would be 4 and pick a one-byte file, which does not lead to the question
// whether to update.
TEST(ZyFlash, ARowBeyondThe256thIsTheFileThatIsRead) {
  FlashRig rig;
  for (int number = 0; number < 260; ++number) rig.stick.Write(Format(u"\\A%03d.CAP", number), {1});
  rig.stick.Write(u"\\Z.CAP", rig.image);
  OpenDrives(rig);
  rig.Press(key::ENTER);
  rig.Press(key::END);
  rig.machine.RunFor(1000);
  rig.Screenshot("flash_many_files");
  rig.Press(key::ENTER, 2);
  EXPECT_TRUE(rig.Shows(u"Do you really want to update BIOS?"));
}

TEST(ZyFlash, WarnsOfDriveEncryptionFirst) {
  FlashRig rig;
  rig.stick.Write(u"\\NEW.CAP", rig.image);
  OpenDrives(rig);
  uint32_t attributes = 0;
  PoolBuffer setup = GetVariableAlloc(u"Setup", SetupVariableGuid, &attributes);
  // The notice is tested with two bytes in different places: byte 48 goes into the stored
  // variable, byte 53 into the cached copy only, like an edit not yet saved. With byte 48 at 1,
  // the notice appears while byte 53 is 0 and stays away once it is 1.
  setup[48] = 1;
  WriteNvram(u"Setup", SetupVariableGuid, attributes, setup);
  for (const uint8_t edited : {0, 1}) {
    FindCachedSettings(u"Setup")[53] = edited;
    rig.ClickRow(u"NEW.CAP");
    EXPECT_EQ(rig.Shows(u"Important Notice!!!"), edited == 0);
    rig.Click(u"No");
    ASSERT_TRUE(RunningSetup);
    EXPECT_EQ(ShownPage(), RunningSetup->activePage);
  }
}

TEST(ZyFlash, AWrappedCapsuleIsFlashedUnasked) {
  FlashRig rig;
  const FirmwareCapsuleHeader wrapper = {FirmwareCapsuleHeader::CAPSULE_WRAPPER_GUID, sizeof(wrapper), 0, 0};
  // The 100 bytes at the end belong to neither header nor image: the image has to be found behind
  // the header and flashed despite what follows it.
  const Bytes capsule = images::Join({images::Raw(wrapper), rig.image, Bytes(100)});
  StartInBootMode(rig, BOOT_ON_FLASH_UPDATE, capsule);
  EXPECT_EQ(rig.machine.RunUntilStopped(20'000), Stop::COLD_RESET);
  EXPECT_EQ(rig.flashes, 1);
}

TEST(ZyFlash, WithoutACapsuleTheWayLeadsOnToSetup) {
  FlashRig rig;
  StartInBootMode(rig, BOOT_ON_FLASH_UPDATE);
  ASSERT_TRUE(rig.WaitFor(u"Update failed!"));
  rig.Press(key::ENTER);
  rig.Press(key::ESC);
  rig.Click(u"Yes");
  // Leaving in this boot mode goes on to Setup, whereas leaving a recovery resets the machine. The
  // assertion guards the dereferences below.
  ASSERT_TRUE(RunningSetup);
  EXPECT_EQ(ShownPage(), RunningSetup->activePage);
  EXPECT_TRUE(RunningSetup->activePage && !rig.Shows(u"KOLT ZY Flash 3 Utility") && !rig.Texts().empty());
}

TEST(ZyFlash, LeavingARecoveryResets) {
  FlashRig rig;
  rig.stick.Unplug();
  StartInBootMode(rig, BOOT_IN_RECOVERY_MODE);
  ASSERT_TRUE(rig.WaitFor(u"KOLT ZY Flash 3 Utility"));
  rig.Press(key::F10);
  rig.Screenshot("flash_no_drives");
  rig.Press(key::ESC);
  rig.Click(u"Yes");
  EXPECT_EQ(rig.machine.Stopped(), Stop::COLD_RESET);
}

}  // namespace
