// A drive in memory: a whole-disk handle with block and disk I/O, and one GPT partition with a file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/uefi/base.h"
#include "sandbox/bytes.h"

namespace sandbox {

enum class Bus { USB, NVME, SATA };

// Paths are as the firmware spells them, u"\\EFI\\BOOT\\BOOTX64.EFI", and match without regard to case.
class Drive {
 public:
  virtual ~Drive() = default;

  virtual void Write(std::u16string_view path, const Bytes& data) = 0;  // Makes the folders on the way.
  virtual void MakeFolder(std::u16string_view path) = 0;
  virtual std::optional<Bytes> Read(std::u16string_view path) const = 0;
  virtual std::vector<std::u16string> Files() const = 0;
  virtual size_t OpenFiles() const = 0;

  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetCapacity(uint64_t bytes) = 0;  // Writes beyond it give EFI_VOLUME_FULL.
  virtual void FailReads(bool fail) = 0;
  virtual void Unplug() = 0;

  virtual EFI_HANDLE DiskHandle() const = 0;
  virtual EFI_HANDLE PartitionHandle() const = 0;
  // Device paths, each with its end node.
  virtual Bytes DiskPath() const = 0;
  virtual Bytes PartitionPath() const = 0;
  virtual Bytes FilePath(std::u16string_view path) const = 0;
  virtual Bytes ShortFilePath(std::u16string_view path) const = 0;  // From the hard-drive node on.
};

}  // namespace sandbox
