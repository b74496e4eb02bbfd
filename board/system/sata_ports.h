// The machine's SATA drives hang on a controller that the driver does not know. This shows each of them once more, as
// disk information on a port of the simulated chipset.
#pragma once

#include <vector>

#include "platform/uefi/block_io.h"
#include "platform/uefi/sata_port_list.h"

namespace board {

struct SataDrive {
  uint8_t port;
  AtaIdentifyWords words;
  const EFI_DEVICE_PATH_PROTOCOL* path;  // on the simulated chipset
  EFI_BLOCK_IO_PROTOCOL* media;
};

void InstallSataPorts(uint8_t generation);
// Those that InstallSataPorts found.
const std::vector<SataDrive>& SataDrives();

}  // namespace board
