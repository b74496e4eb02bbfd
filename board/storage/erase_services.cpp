/*
 * Prepares what secure erase looks for at start. The storage mode is copied from the setup
 * variable to configuration tokens, NVMe controllers get a marker protocol, and each drive from
 * SataDrives is wrapped in a SecureSataDrive and chained into the published port list. SataDrives
 * must be filled beforehand, or the list stays empty.
 */
#include "board/storage/erase_services.h"

#include "board/chips/chip_bus.h"
#include "board/storage/ata_security.h"
#include "board/system/sata_ports.h"
#include "engine/support/nvram.h"
#include "forms/setup.h"
#include "pages/start_requests.h"
#include "platform/firmware.h"
#include "platform/uefi/nvm_express.h"

namespace board {
namespace {

// One for each deliverable's platform.
constexpr uint32_t STORAGE_MODE_TOKENS[] = {270, 161};

SataPortListProtocol portList;

void ListSataDrives() {
  // A missing variable counts as zero, so the drives start frozen and refuse every command but
  // identify.
  const bool thawed = ReadNvramValue<uint8_t>(u"SecureErase", SecureEraseGuid).value_or(0) != 0;
  // Appending at the tail keeps the order of SataDrives. The drives are never freed here, since
  // the list goes on pointing at them.
  SataPortLink* last = &portList.head;
  for (const SataDrive& found : SataDrives()) {
    auto* drive = new SecureSataDrive(found.port, found.words, found.media);
    drive->words[ATA_WORD_ROTATION_RATE] = ATA_NOT_ROTATING;
    drive->words[ATA_WORD_ERASE_TIME] = 1;
    drive->words[ATA_WORD_SECURITY] = ATA_SECURITY_SUPPORTED | (thawed ? 0 : ATA_SECURITY_FROZEN);
    drive->devicePath = found.path;
    last->next = &drive->link;
    last = last->next;
  }
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &portList);
}

}  // namespace

void InstallEraseServices() {
  const auto mode = ReadAt<uint8_t>(GetVariableAlloc(u"Setup", SetupVariableGuid), setup_forms::SATA_MODE_OFFSET);
  for (const uint32_t token : STORAGE_MODE_TOKENS) Chips().Write(Space::CONFIG_TOKEN, token, mode);
  for (EFI_HANDLE controller : LocateHandles(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL::GUID)) {
    // The interface is null because the presence of the GUID on the handle is the whole message.
    InstallProtocol<void>(controller, nullptr, NvmeControllerProtocolGuid);
  }
  ListSataDrives();
}

}  // namespace board
