// Sized, seekable reads from whatever a name of the form "device:path" stands for. N is a device's number in its list
// of the device tables, and numbers after a colon are hex:
//
//   fsN:path, label:path      a file on a file system; the label's start is enough, with '_' for a space
//   fvN:[file[:section type]] a firmware-volume file by its name or the start of its GUID, or the whole volume
//   bN:start[:length]         a range of a block device
//   a:address[:length]        a range of memory
//   lN:                       what a load-file device supplies
#pragma once

#include <memory>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

enum class SeekOrigin : uint32_t { Start = 0, Current = 1, End = 2 };

// Destroying one closes it.
class DeviceFile {
 public:
  explicit DeviceFile(uint64_t size) : size_(size) {}
  virtual ~DeviceFile() = default;

  uint64_t Size() const { return size_; }
  // EFI_NOT_FOUND past the end; from the end, only an offset of 0 is supported.
  virtual EFI_STATUS Seek(uint64_t offset, SeekOrigin origin);
  // `count` receives the bytes read, which a file system may make fewer. Reads nothing when the buffer is larger than
  // the rest of the file (EFI_END_OF_FILE).
  EFI_STATUS Read(MutableByteSpan buffer, size_t& count);

 protected:
  // Both get positions within the file. `count` comes in as the buffer's size.
  virtual EFI_STATUS ReadAt(uint64_t position, MutableByteSpan buffer, size_t& count) = 0;
  virtual EFI_STATUS MoveTo(uint64_t) { return EFI_SUCCESS; }
  virtual bool ReadsAdvance() const { return true; }

 private:
  uint64_t size_;
  uint64_t position_ = 0;
};

// Null on failure. The mode is that of EFI_FILE_PROTOCOL.Open.
std::unique_ptr<DeviceFile> DeviceFileOpen(std::string_view name, uint64_t mode);
