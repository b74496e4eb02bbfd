// How a drive's name and size read on the pages, and what an ATA drive's answer to IDENTIFY DEVICE says of them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bytes.h"
#include "platform/uefi/sata_port_list.h"

// Without its padding. What is not printable becomes a blank.
std::u16string ModelText(ByteSpan ascii);
// In gigabytes of 2^30 bytes to a tenth, cut, or below one in whole megabytes of 2^20.
std::u16string CapacityText(uint64_t bytes);

std::u16string AtaModel(const AtaIdentifyWords& words);
// A packet device, such as an optical drive, has no size of its own.
bool IsAtaPacketDevice(const AtaIdentifyWords& words);
// In bytes, by the 48-bit sector count where the drive has one.
uint64_t AtaCapacity(const AtaIdentifyWords& words);
