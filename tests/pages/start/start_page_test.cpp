// The start page and the ways of booting that are reached from it.
#include <gmock/gmock.h>

#include "engine/support/nvram.h"
#include "engine/variables/variable_cache.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/boot_order/boot_menu.h"
#include "pages/boot_order/boot_rows.h"
#include "pages/setup_rig.h"
#include "pages/theme.h"
#include "platform/firmware.h"
#include "platform/uefi/graphics_output.h"
#include "post/boot/legacy_groups.h"
#include "stand_ins/legacy_bios.h"

namespace {

using namespace sandbox::key;
using sandbox::Bytes;
using sandbox::LegacyBios;
using testing::ElementsAre;
using Numbers = std::vector<uint16_t>;

constexpr EFI_GUID LAYOUT_GUID = Guid("4DB88A62-6721-47A0-9082-280B00323594");

// The numbers keep their order in memory, low byte first: {1, 2} becomes 01 00 02 00, the form in
// which BootOrder is stored.
Bytes Packed(const Numbers& numbers) { return {BytesIn(numbers).begin(), BytesIn(numbers).end()}; }

class StartPage : public testing::Test, protected SetupRig {
 protected:
  using SetupRig::SetupRig;

  // Each call restarts the machine through OpenSetup, so a second call in a test shows what
  // survived in the variables. The page is reached by leaving the first one with ESC and
  // confirming.
  void OpenStartPage() {
    OpenSetup();
    Press(ESC);
    Click(u"Ok");
    ASSERT_TRUE(Find(u"Start"));
  }

  void SetOption(char16_t digit, std::u16string name, const Bytes& path) {
    // A load option starts with 32 bits of attributes and a 16-bit path length. The first two
    // numbers here are the halves of the attributes.
    Bytes option = Packed({LOAD_OPTION_ACTIVE, 0, static_cast<uint16_t>(path.size())});
    // The terminator is appended to the by-value name inside the list, so it is stored with the
    // name and separates it from the path.
    for (const ByteSpan part : {BytesIn(name += u'\0'), ByteSpan(path)})
      option.insert(option.end(), part.begin(), part.end());
    machine.Nvram().Set(std::u16string(u"Boot000") + digit, EFI_GLOBAL_VARIABLE, option);
  }

  // Option 1 is two legacy hard disks, 2 a program that returns, and 3 a legacy CD drive.
  void AddDevices() {
    // The order of the AddDevice calls numbers the devices 0, 1 and 2. The legacy order below
    // refers to them by these numbers: the hard disks are 0 and 1, the CD drive is 2.
    machine.InstallBoard();
    bios.emplace(machine);
    bios->AddDevice(BBS_HARD_DISK, "Disk A");
    bios->AddDevice(BBS_HARD_DISK, "Disk B");
    bios->AddDevice(BBS_CDROM, "Disc");
    sandbox::Drive& drive = machine.AddDrive(sandbox::Bus::NVME);
    drive.Write(u"\\loader.efi", machine.AddProgram("loader", [](const sandbox::Launch&) {
      // The mode change wipes the page from the screen and the error sends control back, so a test
      // can tell whether the page is drawn again afterwards.
      auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
      graphics->SetMode(graphics, 0);  // which clears the screen
      return EFI_LOAD_ERROR;
    }));
    SetOption(u'1', u"Hard disks", LegacyBios::OptionPath(BBS_HARD_DISK));
    SetOption(u'2', u"Loader", drive.FilePath(u"\\loader.efi"));
    SetOption(u'3', u"CD drives", LegacyBios::OptionPath(BBS_CDROM));
    machine.Nvram().Set(u"BootOrder", EFI_GLOBAL_VARIABLE, Packed({1, 2, 3}));
    machine.Nvram().Set(u"LegacyDevOrder", LegacyDevOrderGuid,
                        LegacyBios::Order({{BBS_HARD_DISK, {0, 1}}, {BBS_CDROM, {2}}}));
  }

  void Drag(std::u16string_view from, std::u16string_view to) {
    // Both texts must be on the page, as the pointers are used unchecked. The two places are read
    // before the button goes down, because dragging moves the widgets.
    const kit::IntRect start = Find(from)->GetScreenRect(), end = Find(to)->GetScreenRect();
    machine.Drag(start.left + 8, start.top + 8, end.left + 8, end.top + 8);
    Settle();
  }

  // Expects the start page to be shown. F10 asks for confirmation and ENTER gives it.
  void SaveFromAdvancedMode() {
    Click(u"Advanced Mode");
    ASSERT_TRUE(IsAdvancedPageShown());
    Press(F10);
    Press(ENTER);
  }

  std::optional<Bytes> Layout() { return machine.Nvram().Get(u"FPLayoutOrder", LAYOUT_GUID); }
  std::optional<Bytes> BootOrder() { return machine.Nvram().Get(u"BootOrder", EFI_GLOBAL_VARIABLE); }

  // Filled by AddDevices, after the board is installed. As a member of the derived class it is
  // destroyed before the machine that it was built on.
  std::optional<LegacyBios> bios;
};

TEST_F(StartPage, ButtonsKeepTheOrderThatTheyWereGivenByPointerAndKeys) {
  OpenStartPage();
  Screenshot("start_page");
  // The shell's button is number 7. Dropped on the first place it turns 5, 6, 7, 8, 9 into 7, 5,
  // 6, 8, 9.
  Drag(u"EFI Shell", u"Advanced Mode");
  SaveFromAdvancedMode();
  EXPECT_EQ(Layout(), Packed({7, 5, 6, 8, 9}));

  OpenStartPage();
  EXPECT_EQ(FocusedText(), u"EFI Shell");
  // At the first place '+' has nowhere to go and must change nothing. The two '-' then take 7 to
  // the third place, which gives the usual order again.
  Press(u'+');
  Press(u'-', 2);
  Press(LEFT);
  EXPECT_EQ(FocusedText(), u"Leave Setup");
  SaveFromAdvancedMode();
  EXPECT_EQ(Layout(), Packed({5, 6, 7, 8, 9}));
}

TEST_F(StartPage, ADamagedOrderGivesWayToTheUsualOne) {
  // In turn: too few numbers, a number given twice, numbers that belong to no button, and one
  // number too many.
  for (const Numbers& stored : {Numbers{9, 8}, {9, 9, 7, 6, 5}, {2, 8, 7, 6, 500}, {9, 8, 7, 6, 5, 5}}) {
    machine.Nvram().Set(u"FPLayoutOrder", LAYOUT_GUID, Packed(stored));
    OpenStartPage();
    SaveFromAdvancedMode();
    EXPECT_EQ(Layout(), Packed({5, 6, 7, 8, 9}));
  }
}

TEST_F(StartPage, RunsTheShellIfThereIsOneAndLeavesSetup) {
  sandbox::Drive& stick = machine.AddDrive(sandbox::Bus::USB);
  stick.Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.AddProgram("system"));
  OpenStartPage();
  Click(u"EFI Shell");
  // The shell is absent when its button is clicked and present by the time ENTER is pressed. The
  // system sits at the default path for removable media and is expected after the shell.
  stick.Write(u"\\shell.efi", machine.AddProgram("shell", [](const sandbox::Launch&) { return EFI_SUCCESS; }));
  Press(ENTER);
  Click(u"Leave Setup");
  machine.RunUntilStopped();
  EXPECT_THAT(machine.StartedPrograms(), ElementsAre("shell", "system"));
}

TEST_F(StartPage, TheBootOrderIsWrittenOnOkAndOutlivesTheNextSave) {
  AddDevices();
  OpenStartPage();
  Click(u"Boot Order");
  Screenshot("boot_order_page");
  // Cancel leaves the stored order alone but keeps the rows as they were dragged: 3, 1, 2. One '+'
  // on the loader, option 2, then makes 3, 2, 1, which is written on Ok.
  Drag(u"Disc", u"Disk A");
  Press(ESC);
  Click(u"Cancel");
  EXPECT_EQ(BootOrder(), Packed({1, 2, 3}));
  // Find compares whole texts, so the blank at the end belongs to the label.
  Click(u"Loader (66MB) ");
  Press(u'+');
  machine.Click(64, 104);
  Click(u"Ok");
  EXPECT_EQ(BootOrder(), Packed({3, 2, 1}));
  // This save writes settings as well, and must not put the order from before the page back into
  // the variable.
  SaveFromAdvancedMode();
  EXPECT_EQ(BootOrder(), Packed({3, 2, 1}));
}

TEST_F(StartPage, ALongBootOrderScrollsAndAFailedWriteIsReported) {
  OpenStartPage();
  Numbers order;
  for (uint16_t number = 1; number <= 14; ++number) order.push_back(number);
  // None of these options has a variable of its own, so the rows show their numbers in
  // hexadecimal: the fourteenth is Boot000E. The order has to be stored before its writes are made
  // to fail.
  machine.Nvram().Set(u"BootOrder", EFI_GLOBAL_VARIABLE, Packed(order));
  machine.Nvram().FailWritesOf(u"BootOrder");
  Click(u"Boot Order");
  // Thirteen moves take the first of fourteen rows to the end, and the last one must leave it
  // there. That its lower edge is above 700 shows that the list scrolled along.
  for (int moves = 0; moves < 14; ++moves) Press(u'-');
  Screenshot("boot_order_long");
  EXPECT_GT(Find(u"Boot0001")->GetAbsoluteY(), Find(u"Boot000E")->GetAbsoluteY());
  EXPECT_LT(Find(u"Boot0001")->GetScreenRect().bottom, 700);
  Press(ESC);
  Press(ENTER);
  EXPECT_TRUE(Shows(u"could not be saved"));
}

TEST_F(StartPage, ALongBootOrderHasABarAndScrollsUnderADraggedRow) {
  constexpr int BAR_X = 911;  // the list's right edge is at 920
  OpenStartPage();
  Numbers order;
  for (uint16_t number = 1; number <= 14; ++number) order.push_back(number);
  machine.Nvram().Set(u"BootOrder", EFI_GLOBAL_VARIABLE, Packed(order));
  Click(u"Boot Order");
  // Looks the row up anew each time, since its place changes with scrolling and moving.
  const auto top = [&](const char16_t* name) { return Find(name)->GetScreenRect().top; };
  const int listTop = top(u"Boot0001");
  EXPECT_EQ(machine.Screen().Pixel(BAR_X, listTop + 8), 0xFFFFFFu);

  // Held against the bottom, the row rides along to the end of the list.
  machine.MoveTo(600, listTop + 20);
  machine.ButtonDown();
  // The pointer goes down in steps of 40 and stops between 681 and 720. It is then held there for
  // 3000 ms, so that any further movement of the list comes from the held row and not from the
  // pointer.
  for (int y = listTop + 20; y <= 720; y += 40) machine.MoveTo(600, y);
  machine.RunFor(3000);
  machine.ButtonUp();
  Settle();
  Screenshot("boot_order_scrolled");
  EXPECT_GT(top(u"Boot0001"), top(u"Boot000E"));
  EXPECT_LT(Find(u"Boot0001")->GetScreenRect().bottom, 720);

  // The bar brings the start back.
  machine.Drag(BAR_X, 600, BAR_X, 100);
  Settle();
  // Boot0001 is now last, so with the list at its start again the top row has to be Boot0002.
  EXPECT_EQ(top(u"Boot0002"), listTop);
  Press(ESC);
  Press(ENTER);
  order.erase(order.begin());
  order.push_back(1);
  EXPECT_EQ(BootOrder(), Packed(order));
}

class LowStartPage : public StartPage {
 protected:
  LowStartPage() : StartPage({1024, 600}) {}
};

TEST_F(LowStartPage, TheBbsMenuBootsOneDeviceOfAGroup) {
  AddDevices();
  OpenStartPage();
  Screenshot("start_page_600");
  Click(u"BBS Menu");
  Screenshot("bbs_menu_600");
  Press(ESC);
  Press(ESC);
  // The menu must still be up after the two ESC keys, because a device is clicked without opening
  // it again.
  Click(u"Disk B");
  ASSERT_FALSE(bios->boots.empty());
  // One priority for each device in the order they were added. Zero is the first to boot, so Disk
  // B alone may have it.
  EXPECT_THAT(bios->boots[0].priorities, ElementsAre(testing::Ne(0), 0, testing::Ne(0)));
  // The device did not boot: its page is back, for another choice.
  EXPECT_FALSE(Find(u"Start"));
  const size_t tried = bios->boots.size();
  Click(u"Disk A");
  EXPECT_GT(bios->boots.size(), tried);
}

TEST_F(StartPage, EachBootOptionIsShownAsItsKindOfDevice) {
  // A drive behind its controller, with the disc's node last.
  Bytes disc = {HARDWARE_DEVICE_PATH, HW_PCI_DP, 6, 0, 1, 0, MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, 24, 0};
  // The optical node declares 24 bytes, of which the four of its header are written above. The
  // other 20 are zeros, so that the end node starts where a reader of the path expects it.
  disc.resize(disc.size() + 20);
  disc.insert(disc.end(), {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0});
  sandbox::Drive& drive = machine.AddDrive(sandbox::Bus::NVME);
  SetOption(u'1', u"Floppy", LegacyBios::OptionPath(BBS_FLOPPY));
  SetOption(u'2', u"Stick", LegacyBios::OptionPath(BBS_USB));
  SetOption(u'3', u"Card", LegacyBios::OptionPath(BBS_PCMCIA));
  SetOption(u'4', u"Disc", disc);
  SetOption(u'5', u"Disk", drive.FilePath(u"\\loader.efi"));
  OpenSetup();
  std::vector<DeviceKind> kinds;
  // No option 9 is stored, which covers the answer for a missing one.
  for (const uint16_t number : {1, 2, 3, 4, 5, 9}) kinds.push_back(BootOptionDeviceKind(number));
  EXPECT_THAT(kinds, ElementsAre(DeviceKind::Floppy, DeviceKind::Usb, DeviceKind::HardDisk, DeviceKind::Optical,
                                 DeviceKind::HardDisk, DeviceKind::NoOption));
}

TEST_F(StartPage, TheBootMenuComesBackFromADeviceThatDoesNotBoot) {
  AddDevices();
  OpenSetup();
  machine.Start(ShowBootMenu);
  Screenshot("boot_menu");
  Click(u"Loader (66MB) ");
  EXPECT_THAT(machine.StartedPrograms(), ElementsAre("loader"));
  // The loader cleared the screen when it set the mode, so the ground colour here shows that the
  // page was drawn again.
  EXPECT_EQ(machine.Screen().Pixel(2, 400) | kit::BLACK, theme::GROUND);
  EXPECT_TRUE(IsAdvancedPageShown());
}

TEST_F(StartPage, TheBootMenuSaysWhenThereIsNoDevice) {
  OpenSetup();
  machine.Start(ShowBootMenu);
  EXPECT_TRUE(Shows(u"The system cannot find any bootable devices."));
}

TEST_F(StartPage, RearrangingLeavesUnlistedEntriesInTheirPlaces) {
  OpenSetup();
  SetCachedValue(VARIABLE_BOOT_ORDER, Packed({1, 7, 2, 3, 0xFFFF}));
  // Only the places of listed entries are refilled. 9 is not in the cached order and the second 3
  // is a repeat, so both are skipped; 3, 1, 2 go into the places of 1, 2, 3, while 7 and 0xFFFF
  // stay.
  RearrangeCachedBootOrder(Numbers{3, 9, 1, 3, 2});
  EXPECT_THAT(CachedValue(VARIABLE_BOOT_ORDER), testing::ElementsAreArray(Packed({3, 7, 1, 2, 0xFFFF})));
}

}  // namespace
