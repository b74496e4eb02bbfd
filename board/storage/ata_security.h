// A SATA drive's security commands, which the emulator's disks lack.
#pragma once

#include <optional>

#include "platform/uefi/block_io.h"
#include "platform/uefi/sata_port_list.h"

namespace board {

class SecureSataDrive : public SataPort {
 public:
  // An erase writes zeroes over the media, if there is one.
  SecureSataDrive(uint8_t portIndex, const AtaIdentifyWords& description, EFI_BLOCK_IO_PROTOCOL* media);
  virtual ~SecureSataDrive() = default;

  // What the drive tells of itself, its security state included.
  AtaIdentifyWords words;
  std::array<char, 32> password = {};

 protected:
  virtual EFI_STATUS Execute(AtaCommand command, void* data);

 private:
  EFI_STATUS Wipe();

  EFI_BLOCK_IO_PROTOCOL* media_;
  bool prepared_ = false;
};

}  // namespace board
