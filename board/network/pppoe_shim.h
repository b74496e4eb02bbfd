// Carries the firmware's IPv4 over the driver's PPPoE session. It sits between a controller and MNP, and while
// KoltPppoeData says that a session is up it wraps and unwraps IP packets, answers every ARP request with the
// concentrator's address, and holds packets to the 1492 bytes that a session frame has room for.
#pragma once

#include "platform/uefi/simple_network.h"

namespace board {

void InsertPppoeShim(EFI_SIMPLE_NETWORK_PROTOCOL& nic);

}  // namespace board
