// A network controller's raw frames.
#pragma once

#include "platform/uefi/network.h"

struct EFI_SIMPLE_NETWORK_MODE {
  uint32_t State;
  uint32_t HwAddressSize;
  uint32_t MediaHeaderSize;
  uint32_t MaxPacketSize;
  uint32_t NvRamSize;
  uint32_t NvRamAccessSize;
  uint32_t ReceiveFilterMask;
  uint32_t ReceiveFilterSetting;
  uint32_t MaxMCastFilterCount;
  uint32_t MCastFilterCount;
  EFI_MAC_ADDRESS MCastFilter[16];
  EFI_MAC_ADDRESS CurrentAddress;
  EFI_MAC_ADDRESS BroadcastAddress;
  EFI_MAC_ADDRESS PermanentAddress;
  uint8_t IfType;
  BOOLEAN MacAddressChangeable;
  BOOLEAN MultipleTxSupported;
  BOOLEAN MediaPresentSupported;
  BOOLEAN MediaPresent;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_MODE) == 656);

struct EFI_SIMPLE_NETWORK_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("A19832B9-AC25-11D3-9A2D-0090273FC14D");

  uint64_t Revision;
  void* Start;
  void* Stop;
  void* Initialize;
  void* Reset;
  void* Shutdown;
  void* ReceiveFilters;
  void* StationAddress;
  void* Statistics;
  void* MCastIpToMac;
  void* NvData;
  EFI_STATUS(EFIAPI* GetStatus)(EFI_SIMPLE_NETWORK_PROTOCOL* self, uint32_t* interrupts, void** sentBuffer);
  EFI_STATUS(EFIAPI* Transmit)
  (EFI_SIMPLE_NETWORK_PROTOCOL* self, UINTN headerSize, UINTN size, void* buffer, EFI_MAC_ADDRESS* source,
   EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_STATUS(EFIAPI* Receive)
  (EFI_SIMPLE_NETWORK_PROTOCOL* self, UINTN* headerSize, UINTN* size, void* buffer, EFI_MAC_ADDRESS* source,
   EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_PROTOCOL) == 128);
