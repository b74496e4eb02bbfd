#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/settings_fixture.h"
#include "platform/uefi/legacy_bios.h"
#include "post/boot/boot_manager.h"
#include "post/boot/boot_options.h"

namespace settings {
namespace {

constexpr uint16_t MARKER = 0xFFFE;
constexpr uint8_t USB_PATH[] = {3, 5, 6, 0, 1, 0, 0x7F, 0xFF, 4, 0};

Bytes Group(uint16_t type, const std::vector<uint16_t>& entries) {
  return Join({Words({type, 0, static_cast<uint16_t>(2 + 2 * entries.size())}), Words(entries)});
}

// Devices 0 and 1 are internal disks, 2 and 3 USB disks, 4 a CD-ROM drive.
class LegacyOrder : public SettingsTest {
 protected:
  LegacyOrder() {
    Links.post->BootDisabledMarker() = MARKER;
    table_[2].DeviceHandle = table_[3].DeviceHandle = machine.Install(EFI_DEVICE_PATH_PROTOCOL::GUID, USB_PATH);
  }
  void InstallLegacyBios() { machine.Install(EFI_LEGACY_BIOS_PROTOCOL::GUID, &bios_); }
  static void AddOption(uint16_t number, uint8_t type, size_t groupOffset, std::vector<LegacyDeviceRecord> devices) {
    CurrentBootManager().bootOptions.push_back(
        {.number = number,
         .devicePath = PoolBuffer::CopyOf(Bytes{5, 1, 9, 0, type, 0, 0, 0, 0, 0x7F, 0xFF, 4, 0}),
         .groupOffset = groupOffset,
         .devices = std::move(devices)});
  }

 private:
  static EFI_STATUS EFIAPI GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, uint16_t* hddCount, HDD_INFO**, uint16_t* count,
                                      BBS_TABLE** table) {
    *hddCount = 0;
    *count = std::size(table_);
    *table = table_;
    return EFI_SUCCESS;
  }
  static inline BBS_TABLE table_[5];
  EFI_LEGACY_BIOS_PROTOCOL bios_ = {.GetBbsInfo = GetBbsInfo};
};

TEST_F(LegacyOrder, DisabledDevicesLoadAsTheMarkerAndAMalformedOrderAsAbsent) {
  const Bytes good = Join({Group(2, {1, 0xFF00}), Group(3, {4})});
  Store(VARIABLE_LEGACY_DEV_ORDER, good);
  LoadVariableCache();
  EXPECT_EQ(Cached(VARIABLE_LEGACY_DEV_ORDER), Join({Group(2, {1, MARKER}), Group(3, {4})}));

  for (const Bytes& tail : {Words({2, 0, 0}), Words({2, 0, 6, 1}), Words({2, 0, 3, 1}), Words({2})}) {
    Store(VARIABLE_LEGACY_DEV_ORDER, Join({good, tail}));
    LoadVariableCache();
    EXPECT_EQ(Cached(VARIABLE_LEGACY_DEV_ORDER), Bytes());
  }
}

TEST_F(LegacyOrder, TheDefaultTakesTheSequenceOfTheCurrentGroups) {
  const Bytes current = Join({Group(3, {4}), Group(2, {3, 2}), Group(2, {1, 0})});
  const Bytes byDefault = Join({Group(2, {0, 1}), Group(2, {2, 3}), Group(3, {4})});
  Store(VARIABLE_LEGACY_DEV_ORDER, current);
  EXPECT_TRUE(MatchLegacyDefaultOrder(byDefault).empty());

  InstallLegacyBios();
  EXPECT_EQ(ToBytes(MatchLegacyDefaultOrder(byDefault)), Join({Group(3, {4}), Group(2, {2, 3}), Group(2, {0, 1})}));
  EXPECT_EQ(ToBytes(MatchLegacyDefaultOrder(Join({Group(2, {0, 1}), Group(2, {2, 3}), Group(1, {4})}))), current);
  EXPECT_TRUE(MatchLegacyDefaultOrder(Group(3, {4})).empty());
  EXPECT_TRUE(MatchLegacyDefaultOrder(Bytes(current.size())).empty());
}

TEST_F(LegacyOrder, SavingFollowsTheBootOrderAndNamesTheDisabledDevices) {
  InstallLegacyBios();
  const int& signals = CountSignals(BootOrderChangeSignalGuid);
  AddOption(1, 2, 0, {{2}, {3}});
  AddOption(2, 3, 10, {{4}});
  const Bytes before = Join({Group(2, {2, 3}), Group(3, {4})});
  Store(VARIABLE_LEGACY_DEV_ORDER, before);
  LoadVariableCache();
  SetCachedValue(VARIABLE_LEGACY_DEV_ORDER, Join({Group(2, {3, MARKER}), Group(3, {4})}));
  PoolBuffer& cached = Settings().cache[VARIABLE_LEGACY_DEV_ORDER];
  EXPECT_EQ(SaveLegacyOrders(cached), EFI_SUCCESS);
  EXPECT_EQ(Stored(VARIABLE_LEGACY_DEV_ORDER), before) << "there is no BootOrder";

  Store(VARIABLE_BOOT_ORDER, Words({2, 77, 1, 2}));
  for (int save = 0; save < 2; ++save) {
    EXPECT_EQ(SaveLegacyOrders(cached), EFI_SUCCESS);
    EXPECT_EQ(Stored(VARIABLE_LEGACY_DEV_ORDER), Join({Group(3, {4}), Group(2, {3, 0xFF02})}));
    EXPECT_EQ(ToBytes(cached), Join({Group(3, {4}), Group(2, {3, MARKER})}));
    EXPECT_EQ(machine.Nvram().Get(u"DisabledDevs", DisabledDevsGuid), ToBytes(USB_PATH));
    EXPECT_EQ(signals, 1);
  }
  machine.Nvram().FailWritesOf(u"LegacyDevOrder");
  EXPECT_EQ(SaveLegacyOrders(cached), EFI_DEVICE_ERROR);
}

}  // namespace
}  // namespace settings
