// The zip files in which updates are published.
#pragma once

#include <string>

#include "platform/pool.h"
#include "platform/uefi/base.h"

// No download and no unpacked image may be larger.
constexpr size_t MAX_UPDATE_SIZE = 64 << 20;

struct ArchiveEntry {
  std::u16string name;  // Without folders, so that it is safe to create on a drive.
  PoolBuffer data;
};

// Inflates the first entry. Whatever is wrong with the archive gives EFI_CRC_ERROR, and leaves `entry` alone.
EFI_STATUS UnzipRom(ByteSpan archive, ArchiveEntry& entry);
