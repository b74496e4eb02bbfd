/*
 * Simulates drives in memory, each a disk with one partition that carries a file system.
 * AttachDrive builds a drive and publishes its handles, ReconnectDrives publishes them again, and
 * RemoveDrives destroys the drives. Tests work on the files through Drive, while the firmware side
 * uses the installed protocols; both reach the same FileSystem. Block and disk access go through
 * one pair of functions with common checks.
 */
#include <algorithm>
#include <array>
#include <list>
#include <map>

#include "platform/uefi/block_io.h"
#include "sandbox/devices/devices.h"
#include "sandbox/devices/file_system.h"
#include "sandbox/firmware/device_paths.h"
#include "sandbox/firmware/events.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

constexpr uint32_t BLOCK_SIZE = 512;
// In blocks: the partition takes 64 MiB from block 2048 up to 133,119, and 2048 more blocks follow
// it on the disk.
constexpr uint64_t PARTITION_START = 2048, PARTITION_BLOCKS = 131072, DISK_BLOCKS = PARTITION_BLOCKS + 4096;
constexpr uint8_t USB_CONTROLLER = 2, SATA_CONTROLLER = 3, FIRST_NVME_CONTROLLER = 4;
constexpr uint8_t GPT = 2, GUID_SIGNATURE = 2;

// The disk or its partition. Its bytes have nothing to do with the files, and are zero until written.
struct BlockDevice : EFI_BLOCK_IO_PROTOCOL, EFI_DISK_IO_PROTOCOL {
  // The protocol's Media pointer leads here, so a device must stay in place once it is described.
  EFI_BLOCK_IO_MEDIA media = {};
  // Keyed by byte offset. A byte without an entry reads as zero, so a large disk costs memory only
  // for what was written.
  std::map<uint64_t, uint8_t> written;
  Bytes path;
  EFI_HANDLE handle = nullptr;
};

// Compares by subtraction, so that offset plus size cannot wrap round. The partition ends at byte
// 67,108,864: reading 512 bytes at 67,108,352 just fits, and one byte later it fails.
EFI_STATUS CheckAccess(const BlockDevice& device, uint32_t mediaId, uint64_t offset, size_t size) {
  const uint64_t end = (device.media.LastBlock + 1) * BLOCK_SIZE;
  if (!device.media.MediaPresent) return EFI_NO_MEDIA;
  if (mediaId != device.media.MediaId) return EFI_MEDIA_CHANGED;
  return offset > end || size > end - offset ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

EFI_STATUS ReadDisk(EFI_DISK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t offset, size_t size, void* buffer) {
  const auto& device = *static_cast<BlockDevice*>(self);
  if (const EFI_STATUS status = CheckAccess(device, mediaId, offset, size)) return status;
  const auto bytes = static_cast<uint8_t*>(buffer);
  std::fill_n(bytes, size, 0);
  // The buffer is zero by now, so only the written bytes within the range are visited and laid
  // over it.
  for (auto it = device.written.lower_bound(offset); it != device.written.lower_bound(offset + size); ++it) {
    bytes[it->first - offset] = it->second;
  }
  return EFI_SUCCESS;
}

EFI_STATUS WriteDisk(EFI_DISK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t offset, size_t size, const void* buffer) {
  auto& device = *static_cast<BlockDevice*>(self);
  if (const EFI_STATUS status = CheckAccess(device, mediaId, offset, size)) return status;
  // Comes after the other checks, so a stale media ID is reported even on a read-only drive.
  if (device.media.ReadOnly) return EFI_WRITE_PROTECTED;
  for (const uint8_t byte : BytesAt(buffer, size)) device.written[offset++] = byte;
  return EFI_SUCCESS;
}

EFI_STATUS ReadBlocks(EFI_BLOCK_IO_PROTOCOL* self, uint32_t mediaId, EFI_LBA block, size_t size, void* buffer) {
  if (size % BLOCK_SIZE) return EFI_BAD_BUFFER_SIZE;
  // Block 3 starts at byte 1536. The cast goes through BlockDevice because the two protocols are
  // separate bases at different addresses.
  return ReadDisk(static_cast<BlockDevice*>(self), mediaId, block * BLOCK_SIZE, size, buffer);
}

EFI_STATUS WriteBlocks(EFI_BLOCK_IO_PROTOCOL* self, uint32_t mediaId, EFI_LBA block, size_t size, const void* buffer) {
  if (size % BLOCK_SIZE) return EFI_BAD_BUFFER_SIZE;
  return WriteDisk(static_cast<BlockDevice*>(self), mediaId, block * BLOCK_SIZE, size, buffer);
}

void Describe(BlockDevice& device, Bytes path, const EFI_BLOCK_IO_MEDIA& media) {
  device.path = std::move(path);
  device.media = media;
  device.Media = &device.media;
  // Nothing is buffered, so resetting and flushing have only to succeed.
  BindStatus<EFI_SUCCESS>(device.Reset);
  Bind<ReadBlocks>(device.ReadBlocks);
  Bind<WriteBlocks>(device.WriteBlocks);
  BindStatus<EFI_SUCCESS>(device.FlushBlocks);
  Bind<ReadDisk>(device.ReadDisk);
  Bind<WriteDisk>(device.WriteDisk);
}

void Publish(BlockDevice& device) {
  device.handle = Install(nullptr, EFI_DEVICE_PATH_PROTOCOL::GUID, device.path.data());
  // Each protocol is installed by the address of its own base; the device's address would not fit
  // both.
  Install(device.handle, EFI_BLOCK_IO_PROTOCOL::GUID, static_cast<EFI_BLOCK_IO_PROTOCOL*>(&device));
  Install(device.handle, EFI_DISK_IO_PROTOCOL::GUID, static_cast<EFI_DISK_IO_PROTOCOL*>(&device));
}

// The number keeps paths apart: on USB and SATA it is the port. Each NVMe drive has the same
// namespace node, so it gets a controller of its own: drive 2 sits on controller 6.
Bytes MakeDiskPath(Bus bus, uint8_t number) {
  if (bus == Bus::USB) return MakePath({PciDeviceNodes(USB_CONTROLLER), MakeNode(NodeKind::USB, Bytes{number, 0})});
  if (bus == Bus::SATA) {
    const std::array<uint16_t, 3> address = {number, 0xFFFF, 0};
    return MakePath({PciDeviceNodes(SATA_CONTROLLER), MakeNode(NodeKind::SATA, BytesOf(address))});
  }
  const std::array<uint32_t, 3> firstNamespace = {1, 0, 0};
  return MakePath({PciDeviceNodes(FIRST_NVME_CONTROLLER + number), MakeNode(NodeKind::NVME, BytesOf(firstNamespace))});
}

Bytes MakePartitionNode(uint8_t number) {
  // The number goes into the signature, because start and size are the same for each drive and
  // could not tell the partitions apart.
  const HARDDRIVE_DEVICE_PATH node = {
      {}, 1, PARTITION_START, PARTITION_BLOCKS, {0x5A, 0x4D, number}, GPT, GUID_SIGNATURE};
  // The header is cut off, as MakeNode is given only what follows it.
  return MakeNode(NodeKind::HARD_DRIVE, BytesOf(node).subspan(NODE_HEADER_SIZE));
}

// Goes depth first and lists files with their full paths, such as \EFI\BOOT\A.EFI. An empty folder
// leaves no trace.
void ListFiles(const FileEntry& folder, const std::u16string& prefix, std::vector<std::u16string>& paths) {
  for (const auto& child : folder.children) {
    const std::u16string path = prefix + u'\\' + child->name;
    if (child->folder) {
      ListFiles(*child, path, paths);
    } else {
      paths.push_back(path);
    }
  }
}

class MemoryDrive final : public Drive {
 public:
  MemoryDrive(Bus bus, uint8_t number, std::u16string_view label)
      : fileSystem_(label), partitionNode_(MakePartitionNode(number)) {
    EFI_BLOCK_IO_MEDIA media = {.MediaId = 1,
                                .RemovableMedia = bus == Bus::USB,
                                .MediaPresent = true,
                                .BlockSize = BLOCK_SIZE,
                                .LastBlock = DISK_BLOCKS - 1};
    Describe(disk_, MakeDiskPath(bus, number), media);
    // The disk has its own copy of the media by now, so changing these fields affects only the
    // partition. Its path extends the disk's, which must therefore be described first.
    media.LogicalPartition = true;
    media.LastBlock = PARTITION_BLOCKS - 1;
    Describe(partition_, MakePath({NodesOf(disk_.path.data()), partitionNode_}), media);
  }

  void Connect() {
    // Handles from before are gone after a reconnect, even on a drive that is unplugged.
    fileSystem_.openFiles.clear();
    if (!fileSystem_.present) return;
    const NotificationLock lock;
    Publish(disk_);
    Publish(partition_);
    Install(partition_.handle, fileSystem_.GUID, static_cast<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL*>(&fileSystem_));
  }

  // Replaces the whole content. Tests write past the read-only flag and the capacity, which bind
  // only the firmware's side.
  void Write(std::u16string_view path, const Bytes& data) override {
    const HostMemory host;
    Make(path, FileSystem::Create::FILE).data = data;
  }

  void MakeFolder(std::u16string_view path) override {
    const HostMemory host;
    Make(path, FileSystem::Create::FOLDER);
  }

  // Gives nothing for a folder or a missing file. FailReads has no effect here.
  std::optional<Bytes> Read(std::u16string_view path) const override {
    const HostMemory host;
    const auto entry = fileSystem_.Walk(fileSystem_.root, path);
    return entry && !entry->folder ? std::optional(entry->data) : std::nullopt;
  }

  std::vector<std::u16string> Files() const override {
    const HostMemory host;
    std::vector<std::u16string> paths;
    ListFiles(*fileSystem_.root, u"", paths);
    return paths;
  }

  size_t OpenFiles() const override { return fileSystem_.openFiles.size(); }

  void SetReadOnly(bool readOnly) override {
    // Block access and file access each check their own flag, so the three must change together.
    disk_.media.ReadOnly = partition_.media.ReadOnly = fileSystem_.readOnly = readOnly;
  }

  void SetCapacity(uint64_t bytes) override { fileSystem_.capacity = bytes; }

  void FailReads(bool fail) override { fileSystem_.failReads = fail; }

  void Unplug() override {
    // The flags change before the handles go, so file handles still open report missing media from
    // here on.
    disk_.media.MediaPresent = partition_.media.MediaPresent = fileSystem_.present = false;
    UninstallHandle(partition_.handle);
    UninstallHandle(disk_.handle);
  }

  EFI_HANDLE DiskHandle() const override { return disk_.handle; }
  EFI_HANDLE PartitionHandle() const override { return partition_.handle; }
  Bytes DiskPath() const override { return disk_.path; }
  Bytes PartitionPath() const override { return partition_.path; }

  Bytes FilePath(std::u16string_view path) const override {
    return MakePath({NodesOf(partition_.path.data()), FileNode(path)});
  }

  // Starts at the partition, without the way to the disk, so it depends on the signature and not
  // on the port.
  Bytes ShortFilePath(std::u16string_view path) const override { return MakePath({partitionNode_, FileNode(path)}); }

 private:
  FileEntry& Make(std::u16string_view path, FileSystem::Create kind) {
    // Walk creates only the last part of a path, so the folders before it are made one by one: for
    // EFI\BOOT\A first EFI, then EFI\BOOT.
    for (size_t end = path.find(u'\\'); end != path.npos; end = path.find(u'\\', end + 1)) {
      fileSystem_.Walk(fileSystem_.root, path.substr(0, end), FileSystem::Create::FOLDER);
    }
    const auto entry = fileSystem_.Walk(fileSystem_.root, path, kind);
    if (!entry) Fail("a file stands where the path needs a folder");
    return *entry;
  }

  FileSystem fileSystem_;
  Bytes partitionNode_;
  BlockDevice disk_{}, partition_{};
};

// A list, because its elements never move: the firmware holds pointers into the drives, and tests
// hold references to them.
std::list<MemoryDrive> drives;

}  // namespace

Drive& AttachDrive(Bus bus, std::u16string_view label) {
  MemoryDrive& drive = drives.emplace_back(bus, static_cast<uint8_t>(drives.size()), label);
  drive.Connect();
  return drive;
}

void ReconnectDrives() {
  for (MemoryDrive& drive : drives) drive.Connect();
}

// Pointers installed by Connect lead nowhere after this, so the firmware must no longer use them.
void RemoveDrives() { drives.clear(); }

}  // namespace sandbox
