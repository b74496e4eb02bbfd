#include "pages/secure_erase/sata_erase.h"

#include <algorithm>
#include <string_view>

#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "pages/cpu/cpu_generation.h"
#include "pages/system_info/drive_identity.h"
#include "platform/build_settings.h"
#include "platform/firmware.h"
#include "platform/uefi/sata_port_list.h"

namespace {

// Where the M.2 sockets hang, for each processor family.
struct M2Socket {
  int number;
  uint32_t family;
  uint8_t device;
  uint8_t function;
};
constexpr M2Socket M2_SOCKETS[] = {
    {1, 0x800F00, 8, 1}, {1, 0x800F00, 1, 1}, {1, 0x810F00, 8, 2}, {1, 0x810F00, 1, 6}, {1, 0x660F00, 17, 0},
    {1, 0x870F00, 8, 3}, {1, 0x870F00, 1, 1}, {2, 0x800F00, 3, 3}, {2, 0x870F00, 3, 4},
};

std::u16string PortName(const SataPort& port) {
  const auto* pci =
      DevicePathNodeAs<PCI_DEVICE_PATH>(FindDevicePathNode(port.devicePath, HARDWARE_DEVICE_PATH, HW_PCI_DP));
  const std::optional<BridgeRecord> processor = FindChipsetBridge();
  for (const M2Socket& socket : M2_SOCKETS) {
    if (pci && processor && socket.family == processor->signature && socket.device == pci->Device &&
        socket.function == pci->Function) {
      return Format(u"M.2_%d", socket.number);
    }
  }
  return Format(u"P%d", port.index + 1);
}

DriveState StateOf(uint16_t security) {
  if (!(security & ATA_SECURITY_SUPPORTED)) return DriveState::NotSupported;
  if (security & ATA_SECURITY_FROZEN) return DriveState::Frozen;
  return (security & ATA_SECURITY_ENABLED) && (security & ATA_SECURITY_LOCKED) ? DriveState::Locked : DriveState::Ready;
}

class SataDevice final : public EraseDevice {
 public:
  explicit SataDevice(SataPort& port) : port_(port) {}

  // Reads the record anew. False when the drive does not answer, or is no solid-state drive.
  bool Identify();
  EraseResult SecureEraseDevice(uint8_t format) override;

 private:
  EFI_STATUS SendWithPassword(AtaCommand command);
  EraseResult SetPasswordAndErase();
  EraseResult Erase();

  SataPort& port_;
  bool hasPassword_ = false;
};

bool SataDevice::Identify() {
  constexpr uint32_t SECONDS_PER_TIME_UNIT = 120;
  AtaIdentifyWords words = {};
  AtaCommandBlock block = {.buffer = words.data(), .length = sizeof(words), .command = ATA_IDENTIFY_DEVICE};
  if (IsError(port_.methods->DataCommand(&port_, &block, ATA_DATA_IN))) return false;
  if (words[ATA_WORD_ROTATION_RATE] != ATA_NOT_ROTATING) return false;

  portName = PortName(port_);
  model = AtaModel(words);
  capacity = IsAtaPacketDevice(words) ? u"" : CapacityText(AtaCapacity(words));
  state = StateOf(words[ATA_WORD_SECURITY]);
  eraseSeconds = static_cast<uint8_t>(words[ATA_WORD_ERASE_TIME]) * SECONDS_PER_TIME_UNIT;
  hasPassword_ = words[ATA_WORD_SECURITY] & ATA_SECURITY_ENABLED;
  return true;
}

EFI_STATUS SataDevice::SendWithPassword(AtaCommand command) {
  AtaSecurityBlock data = {};
  std::string_view(SECURE_ERASE_PASSWORD).copy(data.password.data(), data.password.size());
  AtaCommandBlock block = {.buffer = &data, .length = sizeof(data), .command = command};
  return port_.methods->DataCommand(&port_, &block, ATA_DATA_OUT);
}

EraseResult SataDevice::SecureEraseDevice(uint8_t /*format*/) {
  if (!Identify()) return EraseResult::IdentifyFailed;
  if (state == DriveState::Frozen) return EraseResult::Frozen;

  // A password that is there already may be ours, from an erase that the power cut short.
  const bool setsPassword = !hasPassword_;
  const EraseResult result = setsPassword ? SetPasswordAndErase() : Erase();
  // With our password left on it, the drive would be locked from the next start on.
  if (setsPassword ? result != EraseResult::Erased : result == EraseResult::NotSupported) {
    SendWithPassword(ATA_SECURITY_DISABLE_PASSWORD);
  }
  return result;
}

EraseResult SataDevice::SetPasswordAndErase() {
  if (IsError(SendWithPassword(ATA_SECURITY_SET_PASSWORD))) return EraseResult::PasswordRefused;
  if (!Identify()) return EraseResult::IdentifyFailed;
  return hasPassword_ ? Erase() : EraseResult::PasswordRefused;
}

EraseResult SataDevice::Erase() {
  AtaCommandBlock prepare = {.command = ATA_SECURITY_ERASE_PREPARE};
  if (IsError(port_.methods->NonDataCommand(&port_, &prepare, sizeof(prepare)))) return EraseResult::PrepareFailed;
  const EFI_STATUS status = SendWithPassword(ATA_SECURITY_ERASE_UNIT);
  if (IsError(status)) return status == EFI_DEVICE_ERROR ? EraseResult::NotSupported : EraseResult::EraseFailed;
  return Identify() ? EraseResult::Erased : EraseResult::IdentifyFailed;
}

}  // namespace

void AppendSataDevices(EraseDeviceList& devices) {
  for (EFI_HANDLE handle : LocateHandles(SataPortListProtocol::GUID)) {
    auto* list = HandleProtocol<SataPortListProtocol>(handle);
    if (!list) continue;
    for (SataPortLink* link = list->head.next; link && link != &list->head; link = link->next) {
      SataPort& port = *SataPort::Of(link);
      if (port.deviceType != SataPort::DEVICE_READY || port.kind != SataPort::KIND_DISK) continue;
      auto device = std::make_unique<SataDevice>(port);
      if (device->Identify()) devices.push_back(std::move(device));
    }
  }
}
