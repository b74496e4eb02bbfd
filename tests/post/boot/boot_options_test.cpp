#include "board/chips/chip_bus.h"
#include "engine/variables/variable_cache.h"
#include "platform/uefi/disk_info.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "post/boot/drive_names.h"
#include "post/boot_fixture.h"
#include "post/layer_functions.h"

namespace {

using BootOptions = BootFixture;

TEST_F(BootOptions, OrderIsNormalised) {
  AddOption(1, {}, INACTIVE);
  AddOption(2);
  AddOption(3);
  SetOrder({1, 9, 3, 3});
  SetGlobal(u"Driver000A", LoadOption(u"Driver", drive.FilePath(u"\\d.efi")));
  WriteNvram(u"BootOptionSupport", EFI_GLOBAL_VARIABLE, VARIABLE_BS_RT, BytesOf(uint32_t{0x300}));
  LoadOptions();
  EXPECT_THAT(Order(), ElementsAre(3, 2, 1));
  EXPECT_THAT(NumbersIn(CachedValue(VARIABLE_BOOT_ORDER)), ElementsAre(3, 2, 0xFFFF));
  EXPECT_THAT(Order(u"DriverOrder"), ElementsAre(0xA));
  EXPECT_EQ(nvram.GetValue<uint16_t>(u"BootManager", BootManagerGuid), 3);
  EXPECT_EQ(nvram.GetValue<uint16_t>(u"DriverManager", DriverManagerGuid), 1);
  EXPECT_EQ(ReadNvramValue<uint32_t>(u"BootOptionSupport", EFI_GLOBAL_VARIABLE), 0x301u);
  EXPECT_EQ(GetBootDeviceName(0), u"Option 1 (66MB) ");
  EXPECT_EQ(GetBootDeviceName(0, DeviceOrder::BootOrder), u"Option 3 (66MB) ");
  EXPECT_EQ(GetBootDeviceName(2, DeviceOrder::BootOrder), u"Option 1 (66MB) ");
}

TEST_F(BootOptions, OnlyWellFormedGlobalOptionsLoadAndEachOnce) {
  const Bytes good = LoadOption(u"Good", drive.FilePath(u"\\a"));
  SetGlobal(std::u16string(300, u'x'), good);
  SetGlobal(u"boot000a", LoadOption(u"Other spelling", drive.FilePath(u"\\a")));
  for (const auto* name : {u"Boot000A", u"boot0002", u"BootFFFF", u"Boot001", u"Boot00011", u"BootG000"})
    SetGlobal(name, good);
  nvram.Set(u"Boot0002", SetupVariableGuid, good);
  nvram.Set(u"Boot0003", SetupVariableGuid, good);
  SetOption(4, Bytes(good.begin(), good.end() - 1));
  SetOption(5, {1, 0, 0, 0, 4, 0, 'x', 0});
  SetOption(6, LoadOption(u"Node without a length", {1, 1, 0, 0, 0x7F, 0xFF, 4, 0}));
  SetOption(7, LoadOption(u"No end node", {1, 1, 6, 0, 0, 0}));
  SetOption(8, LoadOption(u"No path", {}));
  LoadOptions();
  EXPECT_THAT(Order(), ElementsAre(0xA, 2, 0xFFFF));
  EXPECT_EQ(FindBootOption(0xA)->description, u"Good (66MB) ");
  EXPECT_EQ(CurrentBootManager().bootDisabledMarker, 0xFFFE);
}

template <EFI_STATUS STATUS>
EFI_STATUS EFIAPI BrokenEnumeration(UINTN*, char16_t* name, EFI_GUID* guid) {
  std::ranges::copy(u"Boot0002", name);
  *guid = EFI_GLOBAL_VARIABLE;
  return STATUS;
}

TEST_F(BootOptions, EnumerationThatFailsOrNeverEndsLosesNoOrderedOption) {
  AddOption(1);
  AddOption(2);
  SetOrder({2, 1});
  for (const auto broken :
       {BrokenEnumeration<EFI_DEVICE_ERROR>, BrokenEnumeration<EFI_SUCCESS>, BrokenEnumeration<EFI_BUFFER_TOO_SMALL>}) {
    RuntimeServices()->GetNextVariableName = broken;
    LoadOptions();
    EXPECT_THAT(Order(), ElementsAre(2, 1));
  }
}

TEST_F(BootOptions, RunningOutOfMemoryLeavesTheStoredOrderAlone) {
  AddOption(1);
  SetOption(2, LoadOption(u"Large", drive.FilePath(u"\\a"), LOAD_OPTION_ACTIVE, Bytes(20'000)));
  SetOrder({2, 1});
  Services();
  machine.Pool().FailLargerThan(10'000);
  EXPECT_EQ(LoadBootOptions(), EFI_OUT_OF_RESOURCES);
  EXPECT_THAT(Order(), ElementsAre(2, 1));
}

TEST_F(BootOptions, NamesGainTheDrivesSizeAndPort) {
  struct Disk {
    static EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL*, uint32_t* channel, uint32_t* device) {
      *channel = 2, *device = 0;
      return EFI_SUCCESS;
    }
  };
  const EFI_DISK_INFO_PROTOCOL info = {.WhichIde = Disk::WhichIde};
  sandbox::Drive& sata = machine.AddDrive(sandbox::Bus::SATA);
  sandbox::Drive& gone = machine.AddDrive(sandbox::Bus::USB);
  sandbox::Drive& nvme = machine.AddDrive(sandbox::Bus::NVME);
  machine.Install(info.GUID, &info, sata.DiskHandle());
  SetOption(1, LoadOption(u"Full  ", sata.FilePath(u"\\a")));
  SetOption(2, LoadOption(u"Short", sata.ShortFilePath(u"\\a")));
  SetOption(3, LoadOption(u"Gone", gone.ShortFilePath(u"\\a")));
  SetOption(4, LoadOption(u"Fast", nvme.FilePath(u"\\a")));
  gone.Unplug();
  const auto stored = Global(u"Boot0002");
  LoadOptions();
  ASSERT_EQ(UpdateBootNowCount(), EFI_SUCCESS);
  ASSERT_EQ(UpdateBootNowCount(), EFI_SUCCESS);
  EXPECT_THAT(CurrentBootManager().devices,
              ElementsAre(testing::FieldsAre(u"Full (66MB) ", 0), testing::FieldsAre(u"Short (P3: )", 1),
                          testing::FieldsAre(u"Gone", 2), testing::FieldsAre(u"Fast (66MB) ", 3)));
  EXPECT_EQ(Global(u"Boot0002"), stored);

  Bytes setup = *nvram.Get(u"Setup", SetupVariableGuid);
  setup[607] = 1;
  nvram.Set(u"Setup", SetupVariableGuid, setup);
  EXPECT_EQ(BuildBootOptionPortName(FindBootOption(2)->Path(), u"Short"), u"Short");
}

TEST_F(BootOptions, OptionsShownAlikeForDifferentTargetsAreToldApartInMemoryOnly) {
  sandbox::Drive& first = machine.AddDrive(sandbox::Bus::USB);
  sandbox::Drive& second = machine.AddDrive(sandbox::Bus::USB);
  SetOption(1, LoadOption(u"UEFI: USB drive", first.FilePath(u"\\a")));
  SetOption(2, LoadOption(u"UEFI: USB drive", second.FilePath(u"\\a")));
  SetOption(3, LoadOption(u"System", first.FilePath(u"\\a")));
  SetOption(4, LoadOption(u"System", first.FilePath(u"\\b")));
  SetOption(5, LoadOption(u"Twice", drive.FilePath(u"\\a")));
  SetOption(6, LoadOption(u"Twice", drive.FilePath(u"\\a")));
  const auto stored = Global(u"Boot0002");
  LoadOptions();
  const auto description = [](uint16_t number) { return FindBootOption(number)->description; };
  // The sticks are in ports 1 and 2, counted from 0.
  EXPECT_EQ(description(1), u"UEFI: USB drive (66MB) [USB 2]");
  EXPECT_EQ(description(2), u"UEFI: USB drive (66MB) [USB 3]");
  EXPECT_EQ(description(3), u"System (66MB) [#1]") << "one drive: told apart by their place";
  EXPECT_EQ(description(4), u"System (66MB) [#2]");
  EXPECT_EQ(description(5), u"Twice (66MB) ") << "one target: nothing to tell apart";
  EXPECT_EQ(Global(u"Boot0002"), stored);
}

TEST_F(BootOptions, SlotsFollowTheProcessorGenerationAndTheStraps) {
  constexpr uint32_t GENERATION_1 = 0x00660F51, GENERATION_3 = 0x00810F10, GENERATION_5 = 0x00800F82,
                     GENERATION_6 = 0x00870F10;
  const struct {
    uint32_t signature;
    uint8_t device, function;
    bool strapsLow;
    int slot;
  } cases[] = {{GENERATION_1, 0x11, 0, true, 1}, {GENERATION_1, 0x11, 0, false, 0}, {GENERATION_5, 1, 1, false, 1},
               {GENERATION_5, 3, 3, true, 2},    {GENERATION_5, 3, 3, false, 0},    {GENERATION_3, 1, 1, true, 0},
               {GENERATION_3, 1, 6, false, 1},   {GENERATION_6, 3, 4, true, 2},     {0x00A20F10, 1, 1, true, 0}};
  for (const auto& test : cases) {
    board::Chips().SetCpuid(0x80000001, {.eax = test.signature, .ebx = 2u << 28});
    board::Chips().Map(board::Space::MEMORY, 0xFED816D0, 4, {[&](uint64_t) { return test.strapsLow ? 0 : 1 << 16; }});
    board::Chips().Map(board::Space::PORT, 0x2F, 1, {[&](uint64_t) { return test.strapsLow ? 0 : 1 << 3; }});
    const uint8_t path[] = {1, 1, 6, 0, test.function, test.device, 0x7F, 0xFF, 4, 0};
    const DriveSlots slots = GetDriveSlotAndSize(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path)).slots;
    EXPECT_EQ(slots.first + 2 * slots.second, test.slot) << "case " << &test - cases;
  }
}

}  // namespace
