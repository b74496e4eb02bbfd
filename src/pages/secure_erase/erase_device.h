// A solid-state drive that secure erase lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

enum class DriveState { Ready, Frozen, Locked, NotSupported };

enum class EraseResult {
  Erased,
  Frozen,
  PasswordRefused,
  IdentifyFailed,
  EraseFailed,
  PrepareFailed,
  NotSupported,  // also when the drive refuses the command
};

class EraseDevice {
 public:
  virtual ~EraseDevice() = default;

  // Blocks until the drive is done. `format` is an index into sectorSizeLogs.
  virtual EraseResult SecureEraseDevice(uint8_t format) = 0;

  std::u16string portName;
  std::u16string model;
  std::u16string capacity;
  DriveState state = DriveState::NotSupported;
  uint32_t eraseSeconds = 0;  // the drive's own estimate; 0 when it gives none
  // For each LBA format that the erase can leave behind, the sector size as a power of two. Empty: no choice.
  std::vector<uint8_t> sectorSizeLogs;
};

using EraseDeviceList = std::vector<std::unique_ptr<EraseDevice>>;

// NVMe namespaces first, then SATA ports. An error ends the list with the drives found so far.
EraseDeviceList EnumerateEraseDevices();
