/*
 * Compares the texts and reports behind the information pages with a simulated board in a known
 * state. Tests that need the board create a machine and call StartBoardInfo first, then change
 * sensors, registers, protocols or cached settings and ask again. Readable turns colours into tags
 * such as <w>, so a warning can be compared as plain text. Storage texts and slot reports are
 * snapshots and have to be built again after a change.
 */
#include <cstring>

#include "board/chips/pci_slots.h"
#include "board/chips/processor.h"
#include "board/system/sensors.h"
#include "engine/variables/variable_cache.h"
#include "pages/board_info_rig.h"
#include "pages/cached_settings.h"
#include "pages/system_info/drive_identity.h"
#include "pages/system_info/pcie_slots.h"
#include "pages/system_info/providers.h"
#include "pages/system_info/zy_profile.h"
#include "platform/firmware.h"
#include "platform/pci_config.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/disk_info.h"
#include "post/overclock_settings.h"

namespace {

using board::Chips;
using board::GraphicsSlot;
using board::Space;

std::string Summary(SummaryItem item) { return Readable(BoardInfoProviders.BuildSystemSummaryText(item)->text); }

TEST(SystemSummary, TextsAndWarningLimits) {
  sandbox::Machine machine;
  StartBoardInfo(machine);
  EXPECT_EQ(Summary(SUMMARY_FIRMWARE), "VYR TREMBLOIR VII KARN BIOS Ver. 2501");
  EXPECT_EQ(Summary(SUMMARY_CPU_SPEED), "3600 MHz");
  EXPECT_EQ(Summary(SUMMARY_CPU_RATIO), "36.0 x");
  EXPECT_EQ(Summary(SUMMARY_MEMORY), "16384 MB (DDR4 2400MHz)");
  EXPECT_EQ(Readable(GetDimmText(1)), "<n>DIMM_A2: <v>Virtual DDR4 8192MB 2400MHz");
  // The clock is divided by 10,000 and the ratio by 100: 1,000,500 gives 100.05 and 3605 gives
  // 36.05. A second decimal appears only when it is needed, as 36.0 above shows.
  LocateProtocol<BoardInfoDataProtocol>()->referenceClock = 1'000'500;
  LocateProtocol<BoardInfoDataProtocol>()->ratio = 3605;
  EXPECT_EQ(Summary(SUMMARY_REFERENCE_CLOCK), "100.05 MHz");
  EXPECT_EQ(Summary(SUMMARY_CPU_RATIO), "36.05 x");

  FindCachedSettings(u"VFan")[32] = 0;
  FindCachedSettings(u"VFan")[176] = 5;
  // Pairs of neighbouring values pin down where a warning starts: 2970 to 3630 mV is still normal
  // for the 3.3 V rail. Temperatures are in tenths of a degree and lose their fraction towards
  // zero, so 749 gives 74C and -55 gives -5C.
  constexpr struct {
    SummaryItem item;
    SensorCode sensor;
    int32_t value;
    const char* text;
  } CASES[] = {
      {SUMMARY_3V3_RAIL, SENSOR_3V3_RAIL, 2969, "<w>2.969 V"},
      {SUMMARY_3V3_RAIL, SENSOR_3V3_RAIL, 2970, "2.970 V"},
      {SUMMARY_3V3_RAIL, SENSOR_3V3_RAIL, 3630, "3.630 V"},
      {SUMMARY_3V3_RAIL, SENSOR_3V3_RAIL, 3631, "<w>3.631 V"},
      {SUMMARY_12V_RAIL, SENSOR_12V_RAIL, 12004, "12.004 V"},
      {SUMMARY_CORE_VOLTAGE, SENSOR_CORE_VOLTAGE, 1701, "<w>1.701 V"},
      {SUMMARY_CPU_TEMPERATURE, SENSOR_CPU_TEMPERATURE, 749, "74C"},
      {SUMMARY_CPU_TEMPERATURE, SENSOR_CPU_TEMPERATURE, 750, "<w>75C"},
      {SUMMARY_MOTHERBOARD_TEMPERATURE, SENSOR_BOARD_TEMPERATURE, -55, "-5C"},
      {SUMMARY_EXTENSION_FAN_2, SENSOR_EXTENSION_FAN_2, 600, "<w>600 RPM"},
      {SUMMARY_EXTENSION_FAN_2, SENSOR_EXTENSION_FAN_2, 601, "601 RPM"},
      {SUMMARY_CHASSIS_FAN_1, SENSOR_CHASSIS_FAN_1, 50, "50 RPM"},
      {SUMMARY_HIGH_AMP_FAN, SENSOR_HIGH_AMP_FAN, 0, "<n>N/A"},
      {SUMMARY_FLOW_1, SENSOR_FLOW_1, 250, "6 L/M"},
  };
  for (const auto& test : CASES) {
    board::ForceSensor(test.sensor, test.value);
    EXPECT_EQ(Summary(test.item), test.text);
  }
  // The raw sensor value is kept beside the shortened text.
  EXPECT_EQ(BuildSystemSummaryText(SUMMARY_FLOW_1)->reading, 250);
}

TEST(SystemSummary, NothingIsMadeUpWhenThereIsNobodyToAsk) {
  sandbox::Machine machine;
  StartBoardInfo(machine);
  // The protocols are removed after the start, so the texts have to cope with each of them missing
  // at the time of asking.
  for (const EFI_GUID& protocol : {BoardInfoDataProtocol::GUID, SensorQueryProtocol::GUID, DramVoltageGuid,
                                   CpuNameProtocol::GUID, MemoryInfoProtocol::GUID}) {
    machine.UninstallAll(protocol);
  }
  for (uint32_t item = SUMMARY_CPU_SPEED; item <= SUMMARY_HIGH_AMP_FAN; ++item) {
    if (item == SUMMARY_SECOND_DRAM_VOLTAGE) continue;
    // Compares the end only, since a colour tag may stand in front.
    EXPECT_TRUE(Summary(SummaryItem{item}).ends_with("N/A")) << item;
  }
  EXPECT_EQ(Summary(SUMMARY_CPU_NAME), " ");
  EXPECT_EQ(Readable(GetDimmText(1)), "<n>DIMM_A2: <v>N/A");
  EXPECT_EQ(FormatDramTimingValue(1073, DRAM_VOLTAGE), u"N/A");
}

TEST(ZyProfile, FollowsAndDrivesTheOverclockingSettings) {
  sandbox::Machine machine;
  StartBoardInfo(machine);
  // A view into the cached variable, so what SetZyProfile writes shows here, and a byte changed
  // here is seen by CheckZyProfile.
  const MutableByteSpan settings = FindCachedSettings(OVERCLOCK_SETTINGS_NAME, 0, OcSettingsVariableGuid);
  SetZyProfile(ZY_NORMAL);
  EXPECT_FALSE(Settings().ResetRequired());
  SetZyProfile(ZY_OPTIMAL);
  EXPECT_TRUE(Settings().ResetRequired() && settings[101] == 1 && settings[107] == 0);
  SetZyProfile(ZY_POWER_SAVING);
  EXPECT_TRUE(settings[101] == 0 && settings[107] == 1);
  CheckZyProfile();
  EXPECT_EQ(GetZyProfile().profile, ZY_POWER_SAVING);
  // With both bytes at 1 the settings fit neither of the two profiles set above, and the check has
  // to report a customized one.
  settings[101] = 1;
  CheckZyProfile();
  EXPECT_EQ(GetZyProfile().profile, ZY_CUSTOMIZED);
}

TEST(DramInfo, AnEmptyChannelShowsNothing) {
  sandbox::Machine machine;
  StartBoardInfo(machine);
  // Clearing this register empties channel B alone. Its text becomes empty, while channel A still
  // gives a number padded to five characters.
  board::WriteSmn(0x50104, 0);
  EXPECT_EQ(FormatDramTimingValue(1322, DRAM_CHANNEL_A), u"  560");
  EXPECT_EQ(FormatDramTimingValue(1322, DRAM_CHANNEL_B), u"");
  EXPECT_EQ(IsDramInfoItem(1073), DRAM_VOLTAGE);
  EXPECT_EQ(FormatDramTimingValue(1073, DRAM_VOLTAGE), u"1.200V");
}

TEST(DramInfo, FirstGenerationOdditiesAndAControllerThatNeverAnswers) {
  sandbox::Machine machine;
  StartBoardInfo(machine, 1);
  // One register holds the value of both channels: the low half, 60, is for channel A and the high
  // half, 70, for channel B.
  PciConfigWrite32({0, 0x18, 2}, 0x2A0, 70 << 16 | 60);
  EXPECT_EQ(FormatDramTimingValue(1126, DRAM_CHANNEL_A), u"   60");
  EXPECT_EQ(FormatDramTimingValue(1126, DRAM_CHANNEL_B), u"   70");
  EXPECT_EQ(FormatDramTimingValue(1182, DRAM_CHANNEL_A), u"    1");
  EXPECT_EQ(FormatDramTimingValue(1184, DRAM_CHANNEL_A), u"   30");
  EXPECT_EQ(FormatDramTimingValue(1188, DRAM_CHANNEL_A), u"   80");
  // Replaces the register with one that never reports an answer. The query, which gave 30 a moment
  // ago, must give up and show N/A.
  Chips().Map(Space::MEMORY, PciConfigAddress({0, 0x18, 2}, 0x98), 4, {});
  EXPECT_EQ(FormatDramTimingValue(1184, DRAM_CHANNEL_A), u"N/A");
}

// A disk that is its own protocol interface: the callbacks cast the pointer they get back to
// FakeDisk. The machine is given pointers to the object and to its path, so it must not be copied
// or moved while in use.
struct FakeDisk : EFI_DISK_INFO_PROTOCOL {
  FakeDisk(sandbox::Machine& machine, PciAddress bridge, uint32_t channel) : channel(channel) {
    Identify = [](EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size) EFIAPI -> EFI_STATUS {
      // The caller's size is taken as it is, so it must not exceed the 512 bytes of identify data.
      std::memcpy(data, static_cast<FakeDisk*>(self)->words, *size);
      return EFI_SUCCESS;
    };
    WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t* device) EFIAPI -> EFI_STATUS {
      *channel = static_cast<FakeDisk*>(self)->channel;
      *device = 0;
      return EFI_SUCCESS;
    };
    // The model name takes 20 words from word 27 on, padded with blanks, and the first character
    // of each pair is in the high byte.
    std::fill_n(&words[27], 20, ' ' << 8 | ' ');
    words[27] = 'H' << 8 | 'D';
    // Words 60 and 61 hold the 28-bit sector count, low word first: 0x100 in the upper one makes
    // 16,777,216 sectors, or 8 GB at 512 bytes. The 48-bit count that starts at word 100 is given
    // the same value.
    words[61] = 0x100;
    words[101] = 0x100;
    // A PCI node, with the function before the device, then a SATA node and the end node. The SATA
    // port is 0 for each disk; the channel from WhichIde tells them apart.
    path = {1, 1, 6, 0, bridge.function, bridge.device, 3, 18, 10, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0xFF, 4, 0};
    // The inner call runs first, and its result is the handle that receives the disk protocol
    // beside the path.
    machine.Install(GUID, this, machine.Install(EFI_DEVICE_PATH_PROTOCOL::GUID, path.data()));
  }

  uint32_t channel;
  uint16_t words[256] = {};
  sandbox::Bytes path;
};

TEST(StorageTexts, PortsModelsAndCapacities) {
  constexpr PciAddress CHIPSET = {0, 1, 3}, PROCESSOR = {0, 8, 1}, CONTROLLER = {1, 0, 1};
  sandbox::Machine machine;
  StartBoardInfo(machine);
  FakeDisk small(machine, CHIPSET, 0), large(machine, CHIPSET, 1), optical(machine, CHIPSET, 2);
  // Two of these must not appear: one has a channel past the last port, the other sits behind an
  // unknown bridge, so port 5 stays N/A despite its channel 4.
  FakeDisk beyond(machine, CHIPSET, 7), stranger(machine, {0, 9, 0}, 4), m2(machine, PROCESSOR, 3);
  // Bit 10 announces 48-bit addressing. Both disks state sectors of 2048 words, or 4096 bytes, but
  // only the large one has this bit: it comes to 16,777,216 times 4096, or 64 GB, while the small
  // one stays at 8 GB.
  large.words[83] = 1 << 10;
  small.words[106] = large.words[106] = 0x5000;
  small.words[117] = large.words[117] = 2048;
  optical.words[0] = 0x8000;
  const auto text = [](size_t port) { return Readable(GetStorageText(port)); };

  BuildStorageTexts();
  EXPECT_EQ(text(0), "<n>SATA6G_1: <v>HD (8.0GB)");
  EXPECT_EQ(text(1), "<n>SATA6G_2: <v>HD (64.0GB)");
  EXPECT_EQ(text(2), "<n>SATA6G_3: <v>HD ATAPI");
  EXPECT_EQ(text(4), "<n>SATA6G_5: <v>N/A");
  EXPECT_EQ(text(6), "<n>M.2: <v>HD (8.0GB)");

  // The upper half of this register is the class code: 0x0101 is an IDE controller and 0x0104 a
  // RAID one. In IDE mode channel 2 belongs to the fifth port, so the optical drive moves there.
  PciConfigWrite32(CONTROLLER, 8, 0x0101 << 16);
  BuildStorageTexts();
  EXPECT_EQ(text(1), "<n>SATA6G_2: <v>HD (64.0GB)") << "IDE mode";
  EXPECT_EQ(text(4), "<n>SATA6G_5: <v>HD ATAPI");

  PciConfigWrite32(CONTROLLER, 8, 0x0104 << 16);
  BuildStorageTexts();
  EXPECT_EQ(text(0), "<n>SATA6G_1: <v>N/A") << "RAID mode";
}

// The boot list names a drive of 976,773,168 sectors "(476940MB)": the pages must give it the same size.
TEST(StorageTexts, CapacitiesAgreeWithTheBootListAndASmallDriveIsNoneOfZero) {
  constexpr uint64_t MIB = uint64_t{1} << 20;
  // The last decimal is cut off, not rounded: the first drive has about 465.76 GB and shows 465.7.
  // Gigabytes begin at exactly 1024 MB, and one byte less still shows 1023MB.
  const std::pair<uint64_t, std::u16string_view> CASES[] = {
      {976'773'168ull * 512, u"465.7GB"},
      {64 * MIB, u"64MB"},
      {1024 * MIB - 1, u"1023MB"},
      {1024 * MIB, u"1.0GB"},
      {MIB - 1, u"0MB"},
      {uint64_t{8} << 40, u"8192.0GB"},
  };
  for (const auto& [bytes, shown] : CASES) EXPECT_EQ(CapacityText(bytes), shown) << bytes;
}

TEST(PcieSlots, CardsAreJudgedByTheirNumberAndPlace) {
  constexpr uint64_t FIRST_SLOT_PIN = 0xFED81710;
  sandbox::Machine machine;
  StartBoardInfo(machine);
  board::PlugGraphicsCard(GraphicsSlot::SECOND, 0x10DE);
  PcieSlotReport report = BuildPcieSlotReport();
  EXPECT_EQ(report.cardCount, 2u);
  EXPECT_FALSE(report.slots[0].misplaced || report.slots[2].misplaced || report.slots[4].card);
  EXPECT_EQ(report.slots[2].card->vendor, GpuVendor::Nvidia);
  EXPECT_EQ(report.slots[2].card->width, 8);

  // The card that answers on the first port is shown in the slot whose pin is low.
  MmioWrite32(FIRST_SLOT_PIN, 1 << 16);
  // The low byte is the capability's number and the next one points to its successor, here 0x58
  // again. The walk through the list has to end all the same.
  PciConfigWrite32({0, 3, 1}, 0x58, 0x5801);  // and its capabilities go round in a circle
  report = BuildPcieSlotReport();
  EXPECT_FALSE(report.slots[0].card);
  EXPECT_EQ(report.slots[2].card->vendor, GpuVendor::Amd);
  EXPECT_TRUE(report.slots[2].misplaced);
  EXPECT_EQ(report.slots[2].betterSlot, 0u);
}

}  // namespace
