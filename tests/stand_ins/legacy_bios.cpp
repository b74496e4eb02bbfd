/*
 * Serves the legacy BIOS protocol from plain containers that a test owns and edits. The
 * constructor installs the object's own protocol base, and both callbacks cast that pointer back
 * to reach the object's state. GiveTables hands out the BBS table in place, so priorities that a
 * caller writes through it are the ones that the next RecordBoot copies down.
 */
#include "stand_ins/legacy_bios.h"

#include "platform/byte_writer.h"
#include "platform/hardware.h"
#include "platform/uefi/device_path.h"

namespace sandbox {
namespace {

constexpr uint16_t NAME_SEGMENT = 0xE000, NAME_ROOM = 128;

}  // namespace

LegacyBios::LegacyBios(Machine& machine)
    : EFI_LEGACY_BIOS_PROTOCOL{.LegacyBoot = RecordBoot, .GetBbsInfo = GiveTables} {
  machine.Install(GUID, static_cast<EFI_LEGACY_BIOS_PROTOCOL*>(this));
}

uint16_t LegacyBios::AddDevice(uint16_t deviceType, std::string_view name, EFI_HANDLE handle) {
  const auto index = static_cast<uint16_t>(table.size());
  BBS_TABLE entry = {.BootPriority = BBS_UNPRIORITIZED, .DeviceType = deviceType, .DeviceHandle = handle};
  if (!name.empty()) {
    entry.DescStringSegment = NAME_SEGMENT;
    entry.DescStringOffset = index * NAME_ROOM;
    // A segment counts in units of 16 bytes, and each index has a slot of 128: index 2 lands at
    // 0xE0000 + 256 = 0xE0100.
    uint64_t address = NAME_SEGMENT * 16 + entry.DescStringOffset;
    for (const char character : name) MmioWrite8(address++, character);
  }
  table.push_back(entry);
  return index;
}

Bytes LegacyBios::OptionPath(uint16_t deviceType) {
  // The extra byte in the length is the empty description's terminator, which is written
  // separately after the node.
  const BBS_BBS_DEVICE_PATH node = {{BBS_DEVICE_PATH, BBS_BBS_DP, sizeof(node) + 1}, deviceType, 0};
  return ByteWriter().Write(node).Write('\0').Write(END_DEVICE_PATH).Take();
}

Bytes LegacyBios::Order(const std::vector<Group>& groups) {
  ByteWriter order;
  for (const auto& [deviceType, entries] : groups) {
    // The length counts its own two bytes and the entries, but not the device type: three entries
    // give 2 + 6 = 8.
    order.Write(deviceType).Write(static_cast<uint16_t>(2 + 2 * entries.size())).WriteBytes(BytesIn(entries));
  }
  return order.Take();
}

EFI_STATUS EFIAPI LegacyBios::RecordBoot(EFI_LEGACY_BIOS_PROTOCOL* self, const void* path, uint32_t, void*) {
  auto& bios = *static_cast<LegacyBios*>(self);
  Boot& boot = bios.boots.emplace_back();
  if (path) boot.deviceType = +static_cast<const BBS_BBS_DEVICE_PATH*>(path)->DeviceType;
  for (const BBS_TABLE& entry : bios.table) boot.priorities.push_back(+entry.BootPriority);
  return bios.bootStatus;
}

EFI_STATUS EFIAPI LegacyBios::GiveTables(EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* channelCount, HDD_INFO** channels,
                                         uint16_t* entryCount, BBS_TABLE** table) {
  // These pointers lead into the live containers, so an AddDevice after this call may move the
  // table away from a caller that kept them.
  auto& bios = *static_cast<LegacyBios*>(self);
  *channelCount = bios.channels.size();
  *channels = bios.channels.data();
  *entryCount = bios.table.size();
  *table = bios.table.data();
  return EFI_SUCCESS;
}

}  // namespace sandbox
