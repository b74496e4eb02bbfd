// Commands to an NVM Express controller.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

// The platform's storage driver puts this on the controllers that it drives. Only its presence counts.
constexpr EFI_GUID NvmeControllerProtocolGuid = Guid("AFA4CF3F-AF71-4C30-A4FB-2910E771F9B0");

constexpr uint8_t NVME_ADMIN_QUEUE = 0;
constexpr uint8_t CDW10_VALID = 0x04;
constexpr uint32_t NVME_FIRST_NAMESPACE = 0xFFFFFFFF;

struct EFI_NVM_EXPRESS_COMMAND {
  uint32_t Cdw0;  // the opcode is its low byte
  uint8_t Flags;
  uint32_t Nsid;
  uint32_t Cdw2, Cdw3, Cdw10, Cdw11, Cdw12, Cdw13, Cdw14, Cdw15;
};
static_assert(sizeof(EFI_NVM_EXPRESS_COMMAND) == 44);

struct EFI_NVM_EXPRESS_COMPLETION {
  uint32_t DW0, DW1, DW2, DW3;
};

struct EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET {
  uint64_t CommandTimeout;
  void* TransferBuffer;
  uint32_t TransferLength;
  void* MetadataBuffer;
  uint32_t MetadataLength;
  uint8_t QueueType;
  EFI_NVM_EXPRESS_COMMAND* NvmeCmd;
  EFI_NVM_EXPRESS_COMPLETION* NvmeCompletion;
};
static_assert(offsetof(EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET, NvmeCmd) == 40);

struct EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("52C78312-8EDC-4233-98F2-1A1AA5E388A5");

  void* Mode;
  EFI_STATUS(EFIAPI* PassThru)
  (EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL* self, uint32_t namespaceId, EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* packet,
   EFI_EVENT event);
  EFI_STATUS(EFIAPI* GetNextNamespace)(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL* self, uint32_t* namespaceId);
  void* BuildDevicePath;
  void* GetNamespace;
};
