#include "board/raid/raid_driver.h"
#include "engine/support/nvram.h"
#include "engine/variables/variable_cache.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/cached_settings.h"
#include "pages/setup_rig.h"
#include "pages/wizard/raid_controller.h"
#include "platform/uefi/tuning_estimate.h"

namespace {

namespace key = sandbox::key;
using board::RaidArray;
using enum board::RaidBay;

constexpr size_t SATA_MODE = 247;

class Wizard : public testing::Test, protected SetupRig {
 protected:
  void Clicks(std::initializer_list<std::u16string_view> texts) {
    for (const auto text : texts) ASSERT_NO_FATAL_FAILURE(Click(text));
  }

  sandbox::Bytes StoredSetup() { return *machine.Nvram().Get(u"Setup", SetupVariableGuid); }
  RaidArray StoredArray() { return *machine.Nvram().GetValue<RaidArray>(RaidArray::NAME, RaidArray::GUID); }

  void OpenSataDisks(const RaidArray& array) {
    machine.Nvram().SetValue(RaidArray::NAME, RaidArray::GUID, array, VARIABLE_NV_BS);
    machine.Nvram().SetValue(u"WizardRaidFlag", BoardVariableGuid, uint8_t{1}, VARIABLE_NV_BS);
    OpenSetup();
    Clicks({u"SATA mode", u"Next"});
  }
};

TEST_F(Wizard, EstimatesWithoutChangingAnythingThenTunesAndResets) {
  OpenSetup();
  Press(key::F11);
  Screenshot("wizard_detecting");
  machine.RunFor(2000);
  EXPECT_TRUE(Shows(u"Freq: 3600 MHz"));
  EXPECT_TRUE(Shows(u"DRAM\n    Freq: 2400 MHz\n"));
  Screenshot("wizard_summary");
  Clicks({u"Next", u"Gaming/Media Editing", u"Next", u"Water cooler"});
  Screenshot("wizard_cooling");
  Click(u"Next");
  EXPECT_TRUE(Shows(u"14% up"));
  EXPECT_TRUE(Shows(u"3% up"));
  Screenshot("wizard_estimate");
  Clicks({u"Next", u"No"});
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_EQ(CachedValue(0)[SETUP_TUNING_SCENARIO], 0);
  EXPECT_EQ(CachedValue(0)[SETUP_TUNING_COOLER], 0);

  // The answers are remembered. This time by keys.
  for (const auto each : {key::F11, key::ENTER, key::DOWN, key::ENTER, key::DOWN, key::DOWN, key::ENTER, key::ENTER}) {
    Press(each);
  }
  ASSERT_TRUE(Shows(u"Do you want to continue?"));
  Click(u"Yes");
  ASSERT_TRUE(machine.RunUntilStopped());
  EXPECT_EQ(StoredSetup()[SETUP_TUNING_SCENARIO], 2);
  EXPECT_EQ(StoredSetup()[SETUP_TUNING_COOLER], 2);
  EXPECT_EQ(StoredSetup()[5], 40);
}

TEST_F(Wizard, DoesNotResetWithoutTheBoardsEstimate) {
  OpenSetup();
  machine.UninstallAll(TuningEstimateProtocol::GUID);
  Clicks({u"ZY Tuning Wizard(F11)", u"Next", u"Next", u"Next"});
  EXPECT_TRUE(Find(u"N/A"));
  Clicks({u"Next", u"Yes"});
  EXPECT_FALSE(machine.RunUntilStopped(1000));
}

TEST_F(Wizard, LeftAndRightGoAcrossItsTabs) {
  OpenSetup();
  Press(key::F11);
  machine.RunFor(2000);
  Focus(u"RAID");
  for (const auto tab : {u"OC", u"RAID", u"OC"}) {
    Press(key::RIGHT);
    EXPECT_EQ(FocusedText(), tab);
  }
  Press(key::LEFT);
  EXPECT_EQ(FocusedText(), u"RAID");
}

TEST_F(Wizard, SwitchesToRaidModeAndResumesOnPortSelection) {
  OpenSetup();
  Press(key::F11);
  Click(u"RAID");
  Screenshot("raid_enable");
  Clicks({u"Yes", u"Yes"});
  ASSERT_TRUE(machine.RunUntilStopped());

  machine.PowerCycle();
  machine.RunFor(5000);
  EXPECT_TRUE(Find(u"PCIE mode"));
  EXPECT_EQ(StoredSetup()[SATA_MODE], 1);
  EXPECT_EQ(machine.Nvram().GetValue<uint8_t>(u"WizardRaidFlag", BoardVariableGuid), 0);
  Press(key::ESC);
  Press(key::F10);
  Click(u"Ok");
  EXPECT_TRUE(machine.RunUntilStopped(5000)) << "the driver's varstore keeps the settings from being saved";
}

struct Creation {
  const char16_t* function;
  const char16_t* type;  // null: none is clicked
  RaidLevel level;
  uint8_t disks;
};

class RaidCreation : public Wizard, public testing::WithParamInterface<Creation> {};

TEST_P(RaidCreation, UsesOnlyTheListedDisks) {
  const Creation& creation = GetParam();
  OpenSataDisks({.bays = {Usb, Sata, Pcie, Sata, Sata, Sata}});
  EXPECT_FALSE(Shows(u"VD0001") || Shows(u"VD0003"));
  Screenshot("raid_storage");
  Clicks({u"Next", creation.function, u"Next"});
  if (creation.type) Click(creation.type);
  Click(u"Next");
  Screenshot("raid_confirm");
  Clicks({u"Yes", u"Yes"});
  EXPECT_TRUE(Shows(u"Congratulations!"));
  Screenshot("raid_completed");
  Clicks({u"Yes", u"Ok"});
  EXPECT_TRUE(machine.RunUntilStopped());
  EXPECT_EQ(StoredArray().volumes[0].level, creation.level);
  EXPECT_EQ(StoredArray().volumes[0].disks, creation.disks);
}

INSTANTIATE_TEST_SUITE_P(Levels, RaidCreation,
                         testing::Values(Creation{u"Easy Backup", nullptr, RAID_1, 0b001010},
                                         Creation{u"Easy Backup", u"Easy Backup (RAID10)", RAID_10, 0b111010},
                                         Creation{u"Super Speed", nullptr, RAID_0, 0b111010},
                                         Creation{u"Super Speed", u"Super Speed (RAID 5)", RAID_5, 0b011010}));

TEST_F(Wizard, ACancelledOrFailedCreationLeavesTheDisksAndDoesNotReset) {
  OpenSataDisks({.bays = {Sata, Sata, Sata}});
  Clicks({u"Next", u"Next", u"Easy Backup (RAID10)"});
  Screenshot("raid_type");
  Click(u"Next");
  EXPECT_FALSE(Shows(u"VD0003")) << "three disks are too few for RAID 10";
  Click(u"Yes");
  Press(key::ENTER);
  EXPECT_TRUE(Find(u"Easy Backup (RAID1)"));

  machine.Nvram().FailWritesOf(RaidArray::NAME);
  Clicks({u"Next", u"Yes", u"Yes"});
  EXPECT_TRUE(Shows(u"could not be created"));
  Click(u"Ok");
  EXPECT_TRUE(Shows(u"VD0003"));
  EXPECT_FALSE(machine.RunUntilStopped(1000));
  EXPECT_EQ(StoredArray().volumes[0].disks, 0);
}

// Every save stores the driver's varstore, which would then ask for a volume that was never made.
TEST_F(Wizard, AFailedCreationTakesItsChoicesBackFromTheVarstore) {
  OpenSataDisks({.bays = {Sata, Sata, Sata}});
  const auto storage = [] {
    return *reinterpret_cast<const RaidStorage*>(
        FindCachedSettings(RAID_STORAGE_NAME, sizeof(RaidStorage), RaidStorageGuid).data());
  };
  const RaidStorage before = storage();
  machine.Nvram().FailWritesOf(RaidArray::NAME);
  for (const auto& [level, disks] : {std::pair{RAID_1, 2}, {RAID_0, 3}}) {
    std::optional<RaidVolume> volume;
    machine.Run([&, level = level, disks = disks] {
      const std::vector<RaidDisk> free = ListFreeRaidDisks(RAID_PORT_SATA);
      volume = CreateRaidVolume(level, std::span(free).first(disks));
    });
    EXPECT_FALSE(volume);
    const RaidStorage after = storage();
    EXPECT_EQ(after.level, before.level);
    EXPECT_EQ(after.stripeSize, before.stripeSize);
    EXPECT_TRUE(std::ranges::equal(after.diskSelection, before.diskSelection));
  }
}

TEST_F(Wizard, ShowsTheVolumesAndReportsTheNewOne) {
  OpenSataDisks({.volumes = {{RAID_0, 0b0011}, {RAID_1, 0b1100}}});
  EXPECT_TRUE(Shows(u"No available disk drives."));
  Clicks({u"Next", u"RAID Volume info", u"Volume2"});
  EXPECT_TRUE(Shows(u"RAID Level: RAID 1\nSize: 1000 GB\nStatus: Normal"));
  EXPECT_TRUE(Shows(u"VD0004") && !Shows(u"VD0001"));
  Screenshot("raid_volumes");
  Clicks({u"Ok", u"Back", u"PCIE mode", u"Next", u"Next", u"Next", u"Next", u"Yes", u"Yes"});
  EXPECT_TRUE(Shows(u"Volume: Volume3"));
}

}  // namespace
