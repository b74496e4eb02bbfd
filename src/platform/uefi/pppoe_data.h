// What the update path publishes of its PPPoE session, for the platform's driver that wraps IP packets in it.
#pragma once

#include "platform/uefi/network.h"

struct KoltPppoeData {
  static constexpr EFI_GUID GUID = Guid("A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4");

  BOOLEAN sessionUp;
  EthernetAddress ownMac;
  EthernetAddress concentratorMac;
  uint8_t reserved;
  uint16_t etherType;
  uint8_t versionAndType;
  uint8_t code;
  uint8_t sessionId[2];  // As on the wire, unlike the two other numbers.
  uint16_t pppProtocol;
};
static_assert(sizeof(KoltPppoeData) == 22 && offsetof(KoltPppoeData, etherType) == 14 &&
              offsetof(KoltPppoeData, sessionId) == 18);
