#include "gui/files/device_kinds.h"

#include <algorithm>
#include <cstring>

#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "gui/files/device_tables.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/firmware_volume_block.h"
#include "platform/uefi/load_file.h"

namespace {

constexpr uint8_t ALL_FILE_TYPES = 0;

class FileSystemFile final : public DeviceFile {
 public:
  FileSystemFile(OpenFile file, uint64_t size) : DeviceFile(size), file_(std::move(file)) {}

 private:
  EFI_STATUS ReadAt(uint64_t, MutableByteSpan buffer, size_t& count) override {
    return file_->Read(file_.get(), &count, buffer.data());
  }
  EFI_STATUS MoveTo(uint64_t position) override { return file_->SetPosition(file_.get(), position); }

  OpenFile file_;
};

class MemoryRange final : public DeviceFile {
 public:
  MemoryRange(uint64_t address, uint64_t length) : DeviceFile(length), address_(address) {}

 private:
  EFI_STATUS ReadAt(uint64_t position, MutableByteSpan buffer, size_t&) override {
    std::memcpy(buffer.data(), reinterpret_cast<const void*>(address_ + position), buffer.size());
    return EFI_SUCCESS;
  }

  uint64_t address_;
};

class BlockRange final : public DeviceFile {
 public:
  BlockRange(EFI_DISK_IO_PROTOCOL& disk, uint32_t mediaId, uint64_t start, uint64_t length)
      : DeviceFile(length), disk_(disk), mediaId_(mediaId), start_(start) {}

 private:
  EFI_STATUS ReadAt(uint64_t position, MutableByteSpan buffer, size_t&) override {
    return disk_.ReadDisk(&disk_, mediaId_, start_ + position, buffer.size(), buffer.data());
  }

  EFI_DISK_IO_PROTOCOL& disk_;
  uint32_t mediaId_;
  uint64_t start_;
};

// Can only be read whole.
class LoadedFile final : public DeviceFile {
 public:
  LoadedFile(EFI_LOAD_FILE_PROTOCOL& loader, DevicePath path, uint64_t size)
      : DeviceFile(size), loader_(loader), path_(std::move(path)) {}

  EFI_STATUS Seek(uint64_t, SeekOrigin) override { return EFI_UNSUPPORTED; }

 private:
  EFI_STATUS ReadAt(uint64_t, MutableByteSpan buffer, size_t& count) override {
    return loader_.LoadFile(&loader_, path_, false, &count, buffer.data());
  }
  bool ReadsAdvance() const override { return false; }

  EFI_LOAD_FILE_PROTOCOL& loader_;
  DevicePath path_;
};

// The whole file for a section type of 0.
EFI_STATUS Fetch(EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, uint8_t sectionType, PoolBuffer& data) {
  void* buffer = nullptr;
  UINTN size = 0;
  uint8_t fileType = 0;
  uint32_t attributes = 0, authentication = 0;
  const EFI_STATUS status =
      sectionType != 0 ? volume.ReadSection(&volume, &file, sectionType, 0, &buffer, &size, &authentication)
                       : volume.ReadFile(&volume, &file, &buffer, &size, &fileType, &attributes, &authentication);
  if (!IsError(status)) data = PoolBuffer::Adopt(buffer, size);
  return status;
}

class FvFile final : public DeviceFile {
 public:
  // Without data, the whole file is fetched at the first read.
  FvFile(EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& name, uint64_t size, PoolBuffer data)
      : DeviceFile(size), volume_(volume), name_(name), data_(std::move(data)) {}

 private:
  EFI_STATUS ReadAt(uint64_t position, MutableByteSpan buffer, size_t&) override {
    if (const EFI_STATUS status = data_ ? EFI_SUCCESS : Fetch(volume_, name_, 0, data_); IsError(status)) return status;
    ByteReader reader(data_);
    reader.Seek(position);
    std::ranges::copy(reader.ReadBytes(buffer.size()), buffer.begin());
    return reader.Failed() ? EFI_END_OF_FILE : EFI_SUCCESS;
  }

  EFI_FIRMWARE_VOLUME2_PROTOCOL& volume_;
  EFI_GUID name_;
  PoolBuffer data_;
};

// A volume that is not mapped into memory is empty.
std::unique_ptr<DeviceFile> OpenWholeVolume(EFI_HANDLE volume) {
  EFI_PHYSICAL_ADDRESS address = 0;
  uint64_t size = 0;
  auto* blocks = HandleProtocol<EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL>(volume);
  if (blocks != nullptr && !IsError(blocks->GetPhysicalAddress(blocks, &address))) {
    UINTN blockSize = 0, count = 0;
    for (EFI_LBA block = 0; !IsError(blocks->GetBlockSize(blocks, block, &blockSize, &count)) && count != 0;) {
      size += blockSize * count;
      block += count;
    }
  }
  return std::make_unique<MemoryRange>(address, size);
}

bool IsNamed(EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, std::u16string_view name) {
  std::u16string digits = Format(u"%g", file), wanted(name);
  std::erase(digits, u'-');
  std::erase(wanted, u'-');
  if (EqualsIgnoringCase(digits.substr(0, wanted.size()), wanted.substr(0, digits.size()))) return true;
  PoolBuffer shownName;
  return !IsError(Fetch(volume, file, EFI_SECTION_USER_INTERFACE, shownName)) &&
         EqualsIgnoringCase(Ucs2FromBytes(shownName), name);
}

}  // namespace

std::unique_ptr<DeviceFile> OpenVolumePath(EFI_HANDLE fileSystem, std::string_view path, uint64_t mode) {
  const OpenFile root = OpenRootDirectory(fileSystem);
  const std::u16string widePath = path.empty() ? u"\\" : AsciiToUnicodeDup(path);
  EFI_FILE_PROTOCOL* opened = nullptr;
  if (!root || IsError(root->Open(root.get(), &opened, widePath.c_str(), mode, 0))) return nullptr;
  OpenFile file(opened);
  const PoolBuffer information = ReadFileInformation(*file, EFI_FILE_INFO::GUID);
  if (!information) return nullptr;
  const auto size = ReadAt<uint64_t>(information, offsetof(EFI_FILE_INFO, FileSize));
  return std::make_unique<FileSystemFile>(std::move(file), size);
}

std::unique_ptr<DeviceFile> OpenFvFile(EFI_HANDLE handle, std::string_view name, uint8_t sectionType) {
  auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
  if (volume == nullptr) return nullptr;
  if (name.empty()) return OpenWholeVolume(handle);

  const std::u16string wideName = AsciiToUnicodeDup(name);
  std::vector<uint8_t> key(volume->KeySize);
  EFI_GUID file = {};
  UINTN size = 0;
  do {
    uint8_t type = ALL_FILE_TYPES;
    uint32_t attributes = 0;
    if (IsError(volume->GetNextFile(volume, key.data(), &type, &file, &attributes, &size))) return nullptr;
  } while (!IsNamed(*volume, file, wideName));

  PoolBuffer section;
  if (sectionType != 0) {
    if (IsError(Fetch(*volume, file, sectionType, section))) return nullptr;
    size = section.size();
  }
  return std::make_unique<FvFile>(*volume, file, size, std::move(section));
}

std::unique_ptr<DeviceFile> OpenBlockRange(EFI_HANDLE device, uint64_t start, uint64_t length) {
  const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(device);
  auto* disk = HandleProtocol<EFI_DISK_IO_PROTOCOL>(device);
  if (blocks == nullptr || disk == nullptr) return nullptr;
  const uint64_t deviceSize = (blocks->Media->LastBlock + 1) * blocks->Media->BlockSize;
  if (start > deviceSize) return nullptr;
  return std::make_unique<BlockRange>(*disk, blocks->Media->MediaId, start, length != 0 ? length : deviceSize - start);
}

std::unique_ptr<DeviceFile> OpenMemoryRange(uint64_t address, uint64_t length) {
  return std::make_unique<MemoryRange>(address, length != 0 ? length : 0 - address);
}

std::unique_ptr<DeviceFile> OpenLoadFile(EFI_HANDLE device) {
  auto* loader = HandleProtocol<EFI_LOAD_FILE_PROTOCOL>(device);
  if (loader == nullptr) return nullptr;
  DevicePath path = DPCopy(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(device));
  UINTN size = 0;
  if (loader->LoadFile(loader, path, false, &size, nullptr) != EFI_BUFFER_TOO_SMALL) size = 0;
  return std::make_unique<LoadedFile>(*loader, std::move(path), size);
}
