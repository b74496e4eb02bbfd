// The files that the graphics kit reads: "file://path" on any of the machine's file systems, and the built-in font.
#pragma once

#include <memory>
#include <string_view>

#include "gui/files/device_file.h"
#include "kit/file_source.h"
#include "kit/stream.h"

constexpr uint16_t KIT_FILE_READ = 1;
constexpr uint16_t KIT_FILE_WRITE = 2;

// Destroying one closes it.
class KitFile final : public kit::Stream {
 public:
  // Borrows the bytes.
  explicit KitFile(ByteSpan memory) : memory_(memory) {}
  explicit KitFile(std::unique_ptr<DeviceFile> device) : device_(std::move(device)) {}

  // The buffer's size, or 0 when not all of it could be read.
  size_t FileRead(MutableByteSpan buffer);
  EFI_STATUS FileSeek(uint64_t offset, SeekOrigin origin);

  size_t Size() const override { return device_ ? device_->Size() : memory_.size(); }
  bool Read(MutableByteSpan buffer) override { return FileRead(buffer) == buffer.size(); }
  bool Skip(size_t count) override { return !IsError(FileSeek(count, SeekOrigin::Current)); }
  // A device file that cannot be rewound is closed, and is empty from then on.
  bool Rewind() override;
  ByteSpan Contents() override { return device_ ? Stream::Contents() : memory_; }

 private:
  ByteSpan memory_;
  size_t memoryPosition_ = 0;
  std::unique_ptr<DeviceFile> device_;
};

// Null when there is no such file. The driver's own file system is searched first; after it the one that the path
// names if it starts with "fsN:\", and then all the others.
std::unique_ptr<KitFile> FileOpen(std::string_view path, uint16_t flags);

// FileOpen for reading, as the kit asks for its faces. The front end hands it to the kit as it loads its fonts.
kit::FileSource& KitFiles();
