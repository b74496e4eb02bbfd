#include "board/raid/raid_driver.h"

#include <algorithm>
#include <bit>

#include "board/forms/form_package.h"
#include "engine/support/hii_strings.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "forms/raid_data.h"
#include "forms/setup.h"
#include "platform/firmware.h"
#include "platform/uefi/ifr.h"

namespace board {
namespace {

constexpr uint8_t SATA_MODE_RAID = 1;
constexpr int DISK_GIGABYTES = 1000;

FormPackage forms;
RaidArray array;
RaidStorage storage;
RaidArray::Volume draft;

void SetText(RaidString id, const std::u16string& text) {
  LibHiiSetStringAllLanguages(forms.HiiHandle(), id, text.c_str());
}

void ListDisksAndVolumes() {
  storage.availableDisks = storage.volumes = 0;
  for (size_t disk = 0; disk < RAID_DISKS; ++disk) {
    if (array.bays[disk] != RaidBay::Empty) storage.availableDisks |= 1 << disk;
  }
  for (size_t volume = 0; volume < RAID_VOLUMES; ++volume) {
    if (array.volumes[volume].disks != 0) storage.volumes |= 1 << volume;
    storage.availableDisks &= ~array.volumes[volume].disks;
  }
}

// How many disks' worth of data it holds; 0 when the level cannot be built from that many.
int DataDisks(const RaidArray::Volume& volume) {
  const int disks = std::popcount(volume.disks);
  switch (volume.level) {
    case RAID_0: return disks >= 2 ? disks : 0;
    case RAID_1: return disks == 2 ? 1 : 0;
    case RAID_5: return disks >= 3 ? disks - 1 : 0;
    case RAID_10: return disks == 4 ? 2 : 0;
    default: return 0;
  }
}

EFI_STATUS ShowDisk(size_t disk) {
  if (disk >= RAID_DISKS) return EFI_INVALID_PARAMETER;
  const RaidBay bay = array.bays[disk];
  SetText(RAID_DISK_MODEL, bay == RaidBay::Pcie ? u"Virtual SSD" : u"Virtual HDD");
  SetText(RAID_DISK_SERIAL, Format(u"VD%04d", disk + 1));
  SetText(RAID_DISK_SIZE, Format(u"%d GB", DISK_GIGABYTES));
  SetText(RAID_DISK_PORT, bay == RaidBay::Sata ? u"SATA" : bay == RaidBay::Pcie ? u"PCIe" : u"USB");
  return EFI_SUCCESS;
}

EFI_STATUS ShowVolume(size_t index) {
  constexpr int LEVEL_NUMBERS[] = {0, 1, 5, 10};  // by the level's bit
  if (index >= RAID_VOLUMES || DataDisks(array.volumes[index]) == 0) return EFI_INVALID_PARAMETER;
  const RaidArray::Volume& volume = array.volumes[index];
  SetText(RAID_VOLUME_NAME, Format(u"Volume%d", index + 1));
  SetText(RAID_VOLUME_LEVEL, Format(u"RAID %d", LEVEL_NUMBERS[std::countr_zero(volume.level)]));
  SetText(RAID_VOLUME_SIZE, Format(u"%d GB", DataDisks(volume) * DISK_GIGABYTES));
  SetText(RAID_VOLUME_STATUS, u"Normal");
  storage.volumeDisks = volume.disks;
  return EFI_SUCCESS;
}

EFI_STATUS CreateVolume() {
  RaidArray changed = array;
  auto* place = std::ranges::find(changed.volumes, 0, &RaidArray::Volume::disks);
  if (place == std::end(changed.volumes)) return EFI_OUT_OF_RESOURCES;
  if (DataDisks(draft) == 0 || (draft.disks & ~storage.availableDisks) != 0) return EFI_INVALID_PARAMETER;
  *place = std::exchange(draft, {});
  const EFI_STATUS status = WriteNvram(RaidArray::NAME, RaidArray::GUID, VARIABLE_NV_BS, BytesOf(changed));
  if (!IsError(status)) array = changed;
  ListDisksAndVolumes();
  return status;
}

EFI_STATUS OnLink(EFI_QUESTION_ID question, size_t index) {
  if (question == RAID_CREATE_VOLUME) return CreateVolume();
  switch (question - index * RAID_QUESTION_STRIDE) {
    case RAID_SHOW_VOLUME: return ShowVolume(index);
    case RAID_SHOW_FREE_DISK:
    case RAID_SHOW_MEMBER_DISK: return ShowDisk(index);
    case RAID_BEGIN_VOLUME:
      draft = {RAID_0, 0};
      storage.candidateDisks = storage.availableDisks;
      return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS OnQuestion(const FormPackage::Call& call) {
  const size_t index = (call.question - RAID_BEGIN_VOLUME) / RAID_QUESTION_STRIDE;
  if (call.question < RAID_BEGIN_VOLUME || index >= RAID_DISKS) return EFI_UNSUPPORTED;
  if (call.action == EFI_BROWSER_ACTION_CHANGING) {
    const EFI_STATUS status = OnLink(call.question, index);
    return IsError(status) ? status : SetBrowserData(BytesOf(storage), &RaidStorageGuid, RAID_STORAGE_NAME);
  }
  if (call.action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  if (call.question == RAID_SET_LEVEL) draft.level = call.value->u8;
  if (call.question == RAID_SELECT_DISK + index * RAID_QUESTION_STRIDE && call.value->u8 == RAID_DISK_SELECTED) {
    draft.disks |= 1 << index;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ExtractStorage(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request, const char16_t** progress,
                                 char16_t** results) {
  auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (progress) *progress = request;
  if (!routing || !request) return EFI_NOT_FOUND;
  return routing->BlockToConfig(routing, request, BytesOf(storage).data(), sizeof(storage), results, progress);
}

// The varstore is only the form's scratch pad, so saving it changes nothing.
EFI_STATUS EFIAPI AcceptStorage(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                                const char16_t** progress) {
  if (!configuration || !progress) return EFI_INVALID_PARAMETER;
  *progress = configuration + std::u16string_view(configuration).size();
  return EFI_SUCCESS;
}

bool EnterRaidModeIfSet() {
  uint32_t attributes = 0;
  PoolBuffer setup = GetVariableAlloc(u"Setup", SetupVariableGuid, &attributes);
  if (setup.size() <= setup_forms::SATA_MODE_OFFSET) return false;
  uint8_t& mode = setup[setup_forms::SATA_MODE_OFFSET];
  if (mode == SATA_MODE_RAID) return true;
  if (ReadNvramValue<uint8_t>(u"WizardRaidFlag", BoardVariableGuid).value_or(0) == 0) return false;
  mode = SATA_MODE_RAID;
  return !IsError(WriteNvram(u"Setup", SetupVariableGuid, attributes, setup));
}

}  // namespace

void InstallRaidDriver() {
  if (!EnterRaidModeIfSet()) return;
  array = ReadNvramValue<RaidArray>(RaidArray::NAME, RaidArray::GUID).value_or(RaidArray());
  ListDisksAndVolumes();
  const FormPackage::Varstore varstore = {RaidDriverPathGuid, ExtractStorage, AcceptStorage};
  if (const EFI_STATUS status = forms.Publish(raid_forms::PACKAGE_LIST, OnQuestion, &varstore); IsError(status)) {
    DebugPrint("board: cannot publish the RAID form: %r\n", status);
  }
}

}  // namespace board
