/*
 * Follows graphical setup from its start to its end: the first page, an edit and its save, the
 * reset or return to the caller, and the boot popup of the POST flow. Each test builds its own rig
 * and judges the run by what it leaves behind, such as NVRAM, the screen, the post services table,
 * the memory pool or the programs started. Quit() ends a run without using the pages.
 */
#include "pages/entry/graphical_setup.h"

#include <gmock/gmock.h>

#include <cstdio>

#include "engine/forms/form_sets.h"
#include "engine/support/nvram.h"
#include "gui/core/application.h"
#include "gui/text/font_table.h"
#include "kit/glyph_cache.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/entry/graphical_setup.h"
#include "pages/setup_rig.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/post_services.h"

namespace {

namespace key = sandbox::key;

// Quit() on the application is only a request; Finish() lets the machine carry it out. The tests
// look at what is left right after this, so both steps are needed.
void Quit(SetupRig& rig) {
  GetApplication().Quit();
  rig.machine.Finish();
}

// The sizes and characters of the first page are among the glyphs built with the firmware: none need hinting on the
// way in. A text size of the theme that changes shows here, as do the glyphs of its first font that are missing.
TEST(GraphicalSetup, OpeningRasterisesNoGlyphOfTheFirstFontFromItsOutline) {
  // Static, so that the lambda below can fill it without a capture.
  static std::vector<std::string> rasterised;
  SetupRig rig;
  kit::ObserveOutlineGlyphs([](const kit::Typeface& face, int size, char32_t codePoint) {
    char glyph[40];
    // Sizes come in 64ths of a pixel, so 896 is written as 14.
    std::snprintf(glyph, sizeof(glyph), "U+%04X at %g pixels", static_cast<unsigned>(codePoint), size / 64.0);
    if (&face == FindGuiTypeface(&GuiFontFile1Guid)) rasterised.emplace_back(glyph);
  });
  rig.OpenSetup();
  // The observer is taken off before the checks, so it does not go on recording into the list.
  kit::ObserveOutlineGlyphs(nullptr);
  // Shows that the page really drew its text; without that an empty list would prove nothing.
  EXPECT_TRUE(rig.Shows(u"Version 2.17.1246 (2019)"));
  EXPECT_THAT(rasterised, testing::IsEmpty());
}

TEST(GraphicalSetup, AnEditSavedWithF10IsInNvramAfterTheReset) {
  SetupRig rig;
  rig.OpenSetup();
  EXPECT_EQ(CurrentSetupPage()->formId, 10003);
  EXPECT_TRUE(rig.Shows(u"Version 2.17.1246 (2019)"));
  rig.Press(key::RIGHT);
  rig.EnterNumber(u"BCLK Frequency (MHz)", u"105");
  // The new clock times a ratio of 36: 105 * 36 = 3780.
  EXPECT_EQ(rig.ValueOf(u"Target CPU Speed"), u"3780 MHz") << "the form's callback rewrites this line";
  // The edit is held in memory so far. The stored byte stays 100 until the question after F10 is
  // confirmed.
  EXPECT_EQ(rig.machine.Nvram().Get(u"Setup", SetupVariableGuid)->at(2), 100);

  rig.Press(key::F10);
  EXPECT_TRUE(rig.Shows(u"[100]->[105]"));
  rig.Press(key::ENTER);
  EXPECT_EQ(rig.machine.RunUntilStopped(), sandbox::Stop::WARM_RESET);
  EXPECT_EQ(rig.machine.Nvram().Get(u"Setup", SetupVariableGuid)->at(2), 105);
}

TEST(GraphicalSetup, ResetsThroughThePortWhenThePlatformAskedForAFullReset) {
  SetupRig rig;
  rig.StartSetup();
  // What this port holds at the end decides the kind of reset: with this value the machine stops
  // with a cold one, where the save above ended in a warm one.
  IoWrite8(0xCF9, 0x08);
  Settings().RequireReset();
  Quit(rig);
  EXPECT_EQ(rig.machine.Stopped(), sandbox::Stop::COLD_RESET);
}

TEST(GraphicalSetup, LeavesABlackScreenAndThePostServicesAsTheyWere) {
  SetupRig rig;
  rig.machine.LoadDriver();
  // `services` refers to the live table and `before` is a copy of it, taken before setup puts in
  // its own functions. Comparing the bytes at the end covers each field, not just the two checked
  // here.
  const PostServicesProtocol& services = *LocateProtocol<PostServicesProtocol>();
  const PostServicesProtocol before = services;
  rig.StartSetup();
  EXPECT_NE(services.ShowMessageBox, before.ShowMessageBox);
  EXPECT_NE(services.ShowPopupMenu, before.ShowPopupMenu);
  Quit(rig);
  EXPECT_EQ(std::memcmp(&services, &before, sizeof(before)), 0);
  EXPECT_TRUE(
      std::ranges::all_of(rig.machine.Screen().Pixels(), [](uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; }));
  EXPECT_FALSE(rig.machine.Stopped());
}

TEST(GraphicalSetup, ReturnsAtOnceWithoutAPointerAndRunsWithoutPictures) {
  SetupRig rig;
  rig.machine.LoadDriver();
  rig.machine.UninstallAll(ImageResourceProtocol::GUID);
  rig.StartSetup();
  EXPECT_TRUE(rig.Shows(u"System Language"));
  Quit(rig);
  rig.machine.UninstallAll(PointerCursorProtocol::GUID);
  // Called directly instead of through the machine, since without a pointer it has to return
  // before it waits for anything.
  EXPECT_EQ(RunGraphicalSetup(), EFI_NOT_FOUND);
}

TEST(GraphicalSetup, GivesTheErrorWhenThereAreNoFormsToShow) {
  SetupRig rig;
  rig.machine.LoadDriver();
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  for (EFI_HII_HANDLE handle : ListHiiHandles()) {
    // Package lists without forms stay, so strings and the like are still there and only the forms
    // are lacking.
    if (HasFormsPackage(handle)) database->RemovePackageList(database, handle);
  }
  // Starts as a success, so a run that never gave its result would fail the check.
  EFI_STATUS status = EFI_SUCCESS;
  rig.machine.Run([&] { status = RunGraphicalSetup(); });
  EXPECT_TRUE(IsError(status));
}

TEST(GraphicalSetup, RepeatedVisitsLeaveThePoolFlat) {
  SetupRig rig;
  rig.machine.AddDrive(sandbox::Bus::USB);
  const auto visit = [&] {
    rig.StartSetup();
    rig.machine.Press(key::LEFT, 4);
    rig.machine.Press(key::F1);
    rig.machine.Press(key::ESC);
    Quit(rig);
  };
  // Two visits go first, so that what is allocated once and then kept is already part of the
  // baseline. The 18 after them must add nothing.
  visit();
  visit();
  const sandbox::PoolUsage before = rig.machine.Pool().Usage();
  const uint64_t allocations = rig.machine.Pool().Allocations();
  for (int run = 0; run < 18; ++run) visit();
  // On a mismatch, describes the blocks allocated after the baseline, to help find the one that
  // stayed.
  if (rig.machine.Pool().Usage() != before) rig.machine.Pool().DescribeBlocksSince(allocations);
  EXPECT_EQ(rig.machine.Pool().Usage(), before);
}

TEST(GraphicalSetup, BootPopupBootsTheChosenDeviceOrOpensSetup) {
  SetupRig rig;
  rig.machine.AddDrive(sandbox::Bus::USB).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", rig.machine.AddProgram("system"));
  const auto openPopup = [&] {
    rig.machine.PowerCycle();
    // The key is pressed before the machine runs, so it is already waiting when the POST flow
    // looks for it.
    rig.machine.Press(key::F8);
    rig.machine.RunFor(2000);
    ASSERT_TRUE(rig.Shows(u"Please select boot device:"));
  };
  openPopup();
  rig.Screenshot("boot_popup");
  rig.Click(u"Enter Setup");
  EXPECT_TRUE(IsAdvancedPageShown());
  for (const sandbox::Key answer : {key::ENTER, key::ESC}) {
    openPopup();
    rig.Press(answer);
    EXPECT_EQ(rig.machine.StartedPrograms().size(), 1u);
  }
}

TEST(GraphicalSetup, EscapeInTheBootPopupBootsWhatThePostFlowWouldBoot) {
  SetupRig rig;
  sandbox::Drive& drive = rig.machine.AddDrive(sandbox::Bus::NVME);
  sandbox::Nvram& nvram = rig.machine.Nvram();
  for (const auto& [number, name] : {std::pair{1, "first"}, {2, "second"}}) {
    const std::u16string file = number == 1 ? u"\\1.efi" : u"\\2.efi";
    drive.Write(file, rig.machine.AddProgram(name));
    const sandbox::Bytes path = drive.FilePath(file);
    ByteWriter option;
    // The order of the fields is that of a UEFI load option: attributes, 16-bit length of the
    // path, description, path.
    option.Write(LOAD_OPTION_ACTIVE).Write(static_cast<uint16_t>(path.size())).WriteUcs2String(u"System");
    nvram.Set(number == 1 ? u"Boot0001" : u"Boot0002", EFI_GLOBAL_VARIABLE, option.WriteBytes(path).Take());
  }
  const auto escapeFromPopup = [&](std::vector<uint16_t> order, std::optional<uint16_t> next) {
    nvram.Set(u"BootOrder", EFI_GLOBAL_VARIABLE, {BytesIn(order).begin(), BytesIn(order).end()});
    if (next) nvram.SetValue(u"BootNext", EFI_GLOBAL_VARIABLE, *next);
    rig.machine.PowerCycle();
    rig.machine.Press(key::F8);
    rig.machine.RunFor(2000);
    EXPECT_TRUE(rig.Shows(u"Please select boot device:"));
    rig.Press(key::ESC);
    // The list of programs begins anew with each power cycle, so front() is what this boot
    // started.
    return rig.machine.StartedPrograms().empty() ? std::string() : rig.machine.StartedPrograms().front();
  };
  EXPECT_EQ(escapeFromPopup({2, 1}, std::nullopt), "second");
  EXPECT_EQ(escapeFromPopup({2, 1}, 1), "first") << "BootNext comes first, and once";
  // BootNext must be gone after use, or the next start would boot the same entry again.
  EXPECT_FALSE(nvram.Get(u"BootNext", EFI_GLOBAL_VARIABLE));
}

}  // namespace
