#include "engine/exit_actions/exit_actions.h"
#include "engine/forms/defaults.h"
#include "engine/variables/variable_cache.h"
#include "post/boot/boot_devices.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/legacy_names.h"
#include "post/boot/list_entries.h"
#include "post/boot/order_editing.h"
#include "post/boot_fixture.h"
#include "post/layer_functions.h"
#include "stand_ins/legacy_bios.h"

namespace {

using sandbox::LegacyBios;
constexpr uint16_t LAST = BBS_LOWEST_PRIORITY, MARKER = 0xFFFF;

// Option 1 is the hard disks 0 to 2, option 2 a UEFI program, and option 3 the CD drive 3.
class Legacy : public BootFixture {
 protected:
  void SetUp() override {
    bios.AddDevice(BBS_HARD_DISK, "Disk A");
    bios.AddDevice(BBS_HARD_DISK, "Disk B", drive.DiskHandle());
    bios.AddDevice(BBS_HARD_DISK, "Disk C");
    bios.AddDevice(BBS_CDROM, "CD");
    SetOption(1, LoadOption(u"Hard disks", LegacyBios::OptionPath(BBS_HARD_DISK)));
    AddOption(2, Fail);
    SetOption(3, LoadOption(u"CD drives", LegacyBios::OptionPath(BBS_CDROM)));
    SetOrder({1, 2, 3});
    SetGroups({{BBS_CDROM, {3}}, {BBS_HARD_DISK, {2, 0, 1}}});
  }
  void SetGroups(const std::vector<LegacyBios::Group>& groups) {
    nvram.Set(u"LegacyDevOrder", LegacyDevOrderGuid, LegacyBios::Order(groups));
  }
  std::optional<Bytes> Groups() { return nvram.Get(u"LegacyDevOrder", LegacyDevOrderGuid); }
  void SetSlot(size_t slot, uint16_t value) {
    ASSERT_EQ(WriteVariablePart(VARIABLE_LEGACY_DEV_ORDER, 6 + 2 * slot, 2, &value), EFI_SUCCESS);
  }

  LegacyBios bios{machine};
};

TEST_F(Legacy, FlowRanksTheGroupsInBootOrderAndGivesEachDeviceItsTurn) {
  SetGroups({{BBS_CDROM, {3}}, {BBS_HARD_DISK, {2, 0xFF00, 1}}});
  RunFlow();
  ASSERT_EQ(bios.boots.size(), 4u);
  EXPECT_EQ(bios.boots[0].deviceType, BBS_HARD_DISK);
  EXPECT_THAT(bios.boots[0].priorities, ElementsAre(LAST, 1, 0, 2));
  EXPECT_EQ(bios.boots[3].deviceType, BBS_CDROM);
  EXPECT_THAT(bios.boots[3].priorities, ElementsAre(LAST, BBS_DO_NOT_BOOT, BBS_DO_NOT_BOOT, 0));
  EXPECT_THAT(Started(), ElementsAre("2"));
  EXPECT_EQ(setupEntries.size(), 1u);
}

TEST_F(Legacy, DeviceChosenInAMenuGoesFirst) {
  for (BBS_TABLE& entry : bios.table) entry.BootPriority = 7;
  LoadOptions();
  EXPECT_EQ(CountBootDevices(), 5);
  EXPECT_EQ(GetBootDeviceName(1), u"Disk A");
  EXPECT_EQ(GetBootDeviceName(4), u"CD");
  EXPECT_EQ(GetBootDeviceName(5), std::nullopt);
  EXPECT_EQ(BootDeviceByIndex(1), EFI_DEVICE_ERROR);
  EXPECT_THAT(bios.boots.at(0).priorities, ElementsAre(0, 2, 1, 3));
}

TEST_F(Legacy, GroupsAreTidiedAndOptionsWithoutOneLeaveTheOrder) {
  bios.AddDevice(BBS_EMBEDDED_NETWORK, "Network");
  SetOption(4, LoadOption(u"Network", LegacyBios::OptionPath(BBS_EMBEDDED_NETWORK)));
  SetGroups({{BBS_EMBEDDED_NETWORK, {0xFF04}}, {BBS_FLOPPY, {9}}, {BBS_HARD_DISK, {0xFF02, 0xFF01, 0xFF00, 77}}});
  LoadOptions();
  EXPECT_EQ(Groups(), LegacyBios::Order({{BBS_HARD_DISK, {1, 77, 0xFF00, 0xFF02}}, {BBS_EMBEDDED_NETWORK, {4}}}));
  EXPECT_THAT(Order(), ElementsAre(1, 2, 4));
  EXPECT_EQ(nvram.GetValue<uint16_t>(u"LegacyDev", LegacyDevOrderGuid), 2);
  EXPECT_EQ(GetBootDeviceName(1), u"Unknown");
  EXPECT_EQ(BootDeviceByIndex(1), EFI_UNSUPPORTED) << "its index is beyond the table";
}

TEST_F(Legacy, SecondPathTellsGroupsOfOneTypeApart) {
  sandbox::Drive& usb = machine.AddDrive(sandbox::Bus::USB);
  bios.table[3].DeviceHandle = drive.DiskHandle();
  const uint16_t stick = bios.AddDevice(BBS_CDROM, {}, usb.DiskHandle());
  Bytes paths = LegacyBios::OptionPath(BBS_CDROM);
  sandbox::Append(paths, usb.DiskPath());
  SetOption(3, LoadOption(u"USB", paths));
  SetGroups({{BBS_CDROM, {3}}, {BBS_CDROM, {stick}}});
  LoadOptions();
  EXPECT_EQ(GetBootOptionDescription(*FindBootOption(3)), u"USB 1 CD/DVD ROM  (66MB)  ");
}

TEST_F(Legacy, MalformedGroupsAreLeftAloneAndTheUefiOptionBoots) {
  const Bytes damaged = {2, 0, 0, 0, 0xFE, 0x7F, 1, 0};
  nvram.Set(u"LegacyDevOrder", LegacyDevOrderGuid, damaged);
  RunFlow();
  EXPECT_THAT(bios.boots, IsEmpty());
  EXPECT_THAT(Started(), ElementsAre("2"));
  EXPECT_EQ(Groups(), damaged);
}

TEST_F(Legacy, DefaultsAndPreviousValuesKeepTheSelectedGroupsOverride) {
  AddOption(0, Fail);
  SetOrder({0, 1, 2, 3});
  LoadOptions();
  const auto override = [] {
    uint16_t entry = 0xFFFF;
    ReadVariablePart(VARIABLE_BOOT_OVERRIDE, 0, sizeof(entry), &entry);
    return entry;
  };
  QuestionRecord question;
  RunListEntryAction(question, SpecialKind::LegacyGroup, 0);
  ASSERT_EQ(override(), 3) << "the hard disks' group";
  LoadDefaults(Settings().standardDefaults);
  EXPECT_EQ(override(), 3);
  DiscardChanges();
  EXPECT_EQ(override(), 3);
}

TEST_F(Legacy, DisabledDevicesStayDisabledAfterASave) {
  LoadOptions();
  SelectLegacyGroup(0);
  SelectLegacyGroup(5);
  SetSlot(2, MARKER);
  SetSlot(0, 0);
  EXPECT_EQ(GetBootOptionDescription(*FindBootOption(1)), u"Disk A");
  EXPECT_TRUE(IsBootDeviceDisabled(2));
  EXPECT_FALSE(IsBootDeviceDisabled(1));
  ASSERT_EQ(SaveBootAndDriverOrder(), EFI_SUCCESS);
  LoadOptions();
  EXPECT_EQ(Groups(), LegacyBios::Order({{BBS_HARD_DISK, {0, 2, 0xFF01}}, {BBS_CDROM, {3}}}));

  SetSlot(0, MARKER);
  SetSlot(0, MARKER);
  EXPECT_EQ(GetBootOptionDescription(*FindBootOption(1)), u"Disabled in BBS Order");
  ASSERT_EQ(SaveBootAndDriverOrder(), EFI_SUCCESS);
  RunFlow();
  ASSERT_EQ(bios.boots.size(), 1u);
  EXPECT_EQ(bios.boots[0].deviceType, BBS_CDROM);
}

TEST_F(Legacy, DefaultGroupsAreLaidOutInBootOrder) {
  LoadOptions();
  Watch(BootOrderChangeSignalGuid, "changed");
  RebuildLegacyBootOrder(Settings().cache[VARIABLE_LEGACY_DEV_ORDER],
                         LegacyBios::Order({{BBS_CDROM, {3}}, {BBS_HARD_DISK, {8}}, {BBS_HARD_DISK, {0, 1, 2}}}));
  EXPECT_THAT(CachedValue(VARIABLE_LEGACY_DEV_ORDER),
              testing::ElementsAreArray(LegacyBios::Order({{BBS_HARD_DISK, {0, 1, 2}}, {BBS_CDROM, {3}}})));
  EXPECT_THAT(events, ElementsAre("changed"));
}

TEST_F(Legacy, AnOptionThatTheDefaultsHaveNoGroupForKeepsNoneOfAnothers) {
  SetOption(3, LoadOption(u"More disks", LegacyBios::OptionPath(BBS_HARD_DISK)));
  SetGroups({{BBS_HARD_DISK, {3}}, {BBS_HARD_DISK, {2, 0, 1}}});
  LoadOptions();
  RebuildLegacyBootOrder(Settings().cache[VARIABLE_LEGACY_DEV_ORDER], LegacyBios::Order({{BBS_HARD_DISK, {0, 1, 2}}}));
  EXPECT_EQ(GetCachedLegacyGroup(*FindBootOption(1)), std::nullopt);
  ASSERT_TRUE(GetCachedLegacyGroup(*FindBootOption(3)));
  EXPECT_THAT(GetCachedLegacyGroup(*FindBootOption(3))->entries, ElementsAre(0, 1, 2));
}

TEST_F(Legacy, DevicesWithoutANameAreNamedByTheirLink) {
  Services();
  bios.channels[0].IdentifyDrive[1][76] = 0x04;
  struct Case {
    Bytes node;
    uint16_t bbsIndex;
    std::optional<std::u16string> name;
  } cases[] = {
      {{3, 1, 8, 0, 1, 0, 0, 0}, 0, u"Secondary Master"},
      {{3, 1, 8, 0, 1, 1, 0, 0}, 2, u"SATA 3"},
      {{3, 2, 8, 0, 4, 1, 2, 0}, 99, u"SCSI 260 LUN 2"},
      {{3, 11, 10, 0, 0, 0x1B, 0x2C, 3, 4, 5}, 0, u"Mac: 00:1B:2C:03:04:05"},
      {{3, 15, 11, 0, 0, 0, 0, 0, 8, 0, 0}, 0, u"USB 8h - Mass Storage Device"},
      {{3, 5, 6, 0, 2, 0, 3, 17, 5, 0, 1}, 0, u"USB Logical Device 1"},
      {{3, 9, 4, 0}, 0, u"InfiniBand Device 0"},
      {{3, 23, 4, 0}, 0, std::nullopt},
  };
  for (Case& test : cases) {
    sandbox::Append(test.node, BytesOf(END_DEVICE_PATH));
    EFI_HANDLE device = machine.Install(EFI_DEVICE_PATH_PROTOCOL::GUID, test.node.data());
    EXPECT_EQ(GetDevicePathDisplayName(device, test.bbsIndex, bios.channels), test.name);
  }
}

}  // namespace
