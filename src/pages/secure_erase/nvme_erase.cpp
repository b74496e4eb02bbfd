#include "pages/secure_erase/nvme_erase.h"

#include <algorithm>

#include "pages/system_info/drive_identity.h"
#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/nvm_express.h"
#include "platform/uefi/pci_io.h"

namespace {

using PassThru = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;

constexpr uint8_t OPCODE_IDENTIFY = 0x06;
constexpr uint8_t OPCODE_FORMAT = 0x80;
// In units of 100 ns.
constexpr uint64_t IDENTIFY_TIMEOUT = 5'000'000;
constexpr uint64_t FORMAT_TIMEOUT = 3'600'000'000;

constexpr size_t IDENTIFY_SIZE = 4096;
enum IdentifySubject : uint32_t { CNS_NAMESPACE = 0, CNS_CONTROLLER = 1 };
enum class EraseType : uint32_t { NotSupported, UserData, Cryptographic };

struct ControllerData {
  static constexpr uint16_t CAN_FORMAT = 1 << 1;
  static constexpr uint8_t CAN_ERASE_KEY = 1 << 2;

  uint8_t reserved1[24];
  uint8_t model[40];
  uint8_t reserved2[192];
  uint16_t adminCommands;
  uint8_t reserved3[266];
  uint8_t formatAttributes;
};
static_assert(offsetof(ControllerData, adminCommands) == 256 && offsetof(ControllerData, formatAttributes) == 524);

struct NamespaceData {
  static constexpr size_t MAX_FORMATS = 16;
  struct LbaFormat {
    uint16_t metadataSize;
    uint8_t sectorSizeLog;
    uint8_t performance;
  };

  uint64_t sectors;
  uint8_t reserved1[17];
  uint8_t lastFormat;
  uint8_t currentFormat;  // in the low four bits
  uint8_t reserved2[101];
  LbaFormat formats[MAX_FORMATS];
};
static_assert(offsetof(NamespaceData, lastFormat) == 25 && offsetof(NamespaceData, formats) == 128);

EFI_STATUS RunAdminCommand(PassThru& passThru, uint8_t opcode, uint32_t namespaceId, uint32_t argument,
                           uint64_t timeout, MutableByteSpan data = {}) {
  EFI_NVM_EXPRESS_COMMAND command = {.Cdw0 = opcode, .Flags = CDW10_VALID, .Nsid = namespaceId, .Cdw10 = argument};
  EFI_NVM_EXPRESS_COMPLETION completion = {};
  EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET packet = {.CommandTimeout = timeout,
                                                     .TransferBuffer = data.data(),
                                                     .TransferLength = static_cast<uint32_t>(data.size()),
                                                     .QueueType = NVME_ADMIN_QUEUE,
                                                     .NvmeCmd = &command,
                                                     .NvmeCompletion = &completion};
  return passThru.PassThru(&passThru, namespaceId, &packet, nullptr);
}

// `result` takes the start of the answer.
EFI_STATUS NvmeIdentify(PassThru& passThru, uint32_t namespaceId, IdentifySubject subject, MutableByteSpan result) {
  // A whole page meets any alignment that a controller asks for.
  PoolBuffer room = PoolBuffer::Zeroed(2 * IDENTIFY_SIZE);
  if (!room) return EFI_OUT_OF_RESOURCES;
  const MutableByteSpan page(room.data() + -reinterpret_cast<uintptr_t>(room.data()) % IDENTIFY_SIZE, IDENTIFY_SIZE);
  const EFI_STATUS status = RunAdminCommand(passThru, OPCODE_IDENTIFY, namespaceId, subject, IDENTIFY_TIMEOUT, page);
  std::ranges::copy(page.first(result.size()), result.begin());
  return status;
}

EFI_STATUS NvmeFormat(PassThru& passThru, uint32_t namespaceId, EraseType type, uint8_t format) {
  constexpr unsigned ERASE_TYPE_SHIFT = 9;
  const uint32_t argument = static_cast<uint32_t>(type) << ERASE_TYPE_SHIFT | format % NamespaceData::MAX_FORMATS;
  return RunAdminCommand(passThru, OPCODE_FORMAT, namespaceId, argument, FORMAT_TIMEOUT);
}

// Two models announce the cryptographic erase, but must be given the other.
bool NeedsUserDataErase(EFI_PCI_IO_PROTOCOL& pci) {
  constexpr uint32_t IDS = 0x00, SUBSYSTEM_IDS = 0x2C;
  const auto read = [&pci](uint32_t offset) {
    uint32_t value = 0;
    pci.Pci.Read(&pci, EfiPciIoWidthUint32, offset, 1, &value);
    return value;
  };
  return read(IDS) == 0x2522'8086 && (read(SUBSYSTEM_IDS) == 0x3806'8086 || read(SUBSYSTEM_IDS) == 0x3807'8086);
}

EraseType ChooseEraseType(EFI_HANDLE handle, const ControllerData& controller) {
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle);
  if (!pci || !(controller.adminCommands & ControllerData::CAN_FORMAT)) return EraseType::NotSupported;
  const bool erasesKey = (controller.formatAttributes & ControllerData::CAN_ERASE_KEY) && !NeedsUserDataErase(*pci);
  return erasesKey ? EraseType::Cryptographic : EraseType::UserData;
}

class NvmeDevice final : public EraseDevice {
 public:
  NvmeDevice(PassThru& passThru, uint32_t namespaceId, EraseType type)
      : passThru_(passThru), namespaceId_(namespaceId), type_(type) {
    state = type == EraseType::NotSupported ? DriveState::NotSupported : DriveState::Ready;
  }

  EraseResult SecureEraseDevice(uint8_t format) override {
    if (type_ == EraseType::NotSupported) return EraseResult::NotSupported;
    return IsError(NvmeFormat(passThru_, namespaceId_, type_, format)) ? EraseResult::NotSupported
                                                                       : EraseResult::Erased;
  }

 private:
  PassThru& passThru_;
  uint32_t namespaceId_;
  EraseType type_;
};

void DescribeNamespace(EraseDevice& device, const ControllerData& controller, const NamespaceData& space) {
  static constexpr uint8_t LARGEST_SIZE_LOG = 39;  // still a number of gigabytes; anything above is nonsense
  const auto sizeLog = [&space](size_t format) {
    return std::min(space.formats[format].sectorSizeLog, LARGEST_SIZE_LOG);
  };
  device.portName = u"M.2";
  device.model = ModelText(controller.model);
  device.capacity = CapacityText(space.sectors << sizeLog(space.currentFormat % NamespaceData::MAX_FORMATS));
  for (size_t format = 0; format <= space.lastFormat && format < NamespaceData::MAX_FORMATS; ++format) {
    device.sectorSizeLogs.push_back(sizeLog(format));
  }
}

EFI_STATUS AppendNamespace(EraseDeviceList& devices, EFI_HANDLE handle, PassThru& passThru, uint32_t namespaceId) {
  ControllerData controller = {};
  NamespaceData space = {};
  // Some controllers refuse a namespace id with this subject.
  EFI_STATUS status = NvmeIdentify(passThru, namespaceId, CNS_CONTROLLER, MutableBytesOf(controller));
  if (IsError(status)) status = NvmeIdentify(passThru, 0, CNS_CONTROLLER, MutableBytesOf(controller));
  if (!IsError(status)) status = NvmeIdentify(passThru, namespaceId, CNS_NAMESPACE, MutableBytesOf(space));
  if (IsError(status)) return status;

  // A controller may count namespaces that are not in use, and answers for them with zeroes.
  if (space.sectors != 0 && HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle)) {
    devices.push_back(std::make_unique<NvmeDevice>(passThru, namespaceId, ChooseEraseType(handle, controller)));
    DescribeNamespace(*devices.back(), controller, space);
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS AppendNvmeDevices(EraseDeviceList& devices) {
  for (EFI_HANDLE handle : LocateHandles(NvmeControllerProtocolGuid)) {
    auto* passThru = HandleProtocol<PassThru>(handle);
    if (!passThru) continue;
    for (uint32_t namespaceId = NVME_FIRST_NAMESPACE;;) {
      EFI_STATUS status = passThru->GetNextNamespace(passThru, &namespaceId);
      if (status == EFI_NOT_FOUND) break;
      if (!IsError(status)) status = AppendNamespace(devices, handle, *passThru, namespaceId);
      if (IsError(status)) return status;
    }
  }
  return EFI_SUCCESS;
}
