/*
 * Implements the UEFI file protocols over a tree of entries in memory. OpenRoot gives the first
 * handle, and Open walks from a handle's entry to another and makes a handle for it. Handles to
 * one file share its entry, so a change shows in each at once, but each has its own position.
 * Paths are resolved by Walk, which Drive uses as well, and writes through a handle change a
 * file's length in Resize, where the space is checked.
 */
#include "sandbox/devices/file_system.h"

#include <algorithm>

#include "sandbox/firmware/memory.h"
#include "sandbox/host/service.h"
#include "sandbox/host/text.h"

namespace sandbox {
namespace {

constexpr uint64_t REVISION = 0x00010000;
// Only reported: space is counted in bytes and not rounded up to clusters.
constexpr uint32_t CLUSTER_SIZE = 4096;
constexpr uint64_t READ_WRITE = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
constexpr EFI_TIME FILE_TIME = {.Year = 2024, .Month = 1, .Day = 2, .Hour = 3, .Minute = 4, .Second = 6};
constexpr EFI_GUID VOLUME_LABEL_INFO = Guid("DB47D7D3-FE81-11D3-9A35-0090273FC14D");
// The backslash is missing because it separates the parts of a path.
constexpr std::u16string_view FORBIDDEN_CHARACTERS = u"\"*/:<>?|";

// Holds for handles made by NewHandle, which are all OpenFile objects.
OpenFile& Self(EFI_FILE_PROTOCOL* file) { return *static_cast<OpenFile*>(file); }

// Counts file contents alone; names and folders take no space.
uint64_t UsedSpace(const FileEntry& entry) {
  uint64_t size = entry.data.size();
  for (const auto& child : entry.children) size += UsedSpace(*child);
  return size;
}

// A record that starts with its size and ends in a name.
template <typename Record>
Bytes WithName(Record& record, size_t nameOffset, std::u16string_view name) {
  const std::u16string text = Terminated(name);
  // The size includes the terminator and must be set before the head is copied. With the name at
  // offset 80, "ab" gives 80 + 3 * 2 = 86.
  record.Size = nameOffset + text.size() * sizeof(char16_t);
  Bytes bytes;
  Append(bytes, BytesAt(&record, nameOffset));
  Append(bytes, BytesAt(text.data(), text.size() * sizeof(char16_t)));
  return bytes;
}

Bytes FileInfo(const FileEntry& entry, std::u16string_view name) {
  const uint64_t size = entry.folder ? CLUSTER_SIZE : entry.data.size();
  EFI_FILE_INFO info = {
      0, size, size, FILE_TIME, FILE_TIME, FILE_TIME, entry.folder ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE};
  return WithName(info, offsetof(EFI_FILE_INFO, FileName), name);
}

EFI_STATUS ReadFolder(OpenFile& folder, size_t* size, void* buffer) {
  // As on FAT, every folder but the root starts with "." and "..".
  const FileEntry& entry = *folder.entry;
  // A folder's position counts entries, not bytes. With three children, 0 and 1 are the dots, 2 to
  // 4 the children, and 5 is the end; in the root the children start at 0.
  const size_t dots = entry.parent ? 2 : 0;
  Bytes info;
  if (folder.position < dots) {
    info = FileInfo(entry, folder.position == 0 ? u"." : u"..");
  } else if (folder.position - dots < entry.children.size()) {
    const FileEntry& child = *entry.children[folder.position - dots];
    info = FileInfo(child, child.name);
  }
  const EFI_STATUS status = FillBuffer(info, size, buffer);
  // The position stays if the buffer was too small, so the caller can ask again for the same
  // entry. At the end the info is empty, and the position stays there too.
  if (status == EFI_SUCCESS && !info.empty()) ++folder.position;
  return status;
}

EFI_STATUS Read(EFI_FILE_PROTOCOL* self, size_t* size, void* buffer) {
  OpenFile& file = Self(self);
  if (!file.fileSystem->present) return EFI_NO_MEDIA;
  if (file.entry->folder) return ReadFolder(file, size, buffer);
  const Bytes& data = file.entry->data;
  // Standing at the end is no error and reads 0 bytes; only a position beyond it fails. In a file
  // of 10 bytes, asking for 4 at position 8 gives 2.
  if (file.fileSystem->failReads || file.position > data.size()) return EFI_DEVICE_ERROR;
  *size = std::min(*size, data.size() - file.position);
  std::copy_n(data.data() + file.position, *size, static_cast<uint8_t*>(buffer));
  file.position += *size;
  return EFI_SUCCESS;
}

EFI_STATUS Resize(OpenFile& file, uint64_t size) {
  Bytes& data = file.entry->data;
  if (!file.fileSystem->present) return EFI_NO_MEDIA;
  if (!file.writable) return EFI_ACCESS_DENIED;
  // Only growth needs space. With 10 bytes free, a file of 30 can grow to 40 but not to 41. New
  // bytes are zero.
  if (size > data.size() && size - data.size() > file.fileSystem->FreeSpace()) return EFI_VOLUME_FULL;
  data.resize(size);
  return EFI_SUCCESS;
}

EFI_STATUS Write(EFI_FILE_PROTOCOL* self, size_t* size, const void* buffer) {
  OpenFile& file = Self(self);
  if (file.entry->folder) return EFI_UNSUPPORTED;
  // Writing never shortens the file: 4 bytes at position 8 make a file of 10 bytes 12 long, and 1
  // byte at 0 leaves it at 10. A gap left by SetPosition fills with zeros.
  const EFI_STATUS status = Resize(file, std::max(file.entry->data.size(), file.position + *size));
  if (IsError(status)) *size = 0;
  // On failure the size is 0 by now, so neither the data nor the position changes. The check also
  // avoids indexing one past the end.
  if (*size) std::memcpy(&file.entry->data[file.position], buffer, *size);
  file.position += *size;
  return status;
}

EFI_STATUS Close(EFI_FILE_PROTOCOL* self) {
  // Destroys the handle, so self must not be used afterwards.
  Self(self).fileSystem->openFiles.remove_if([self](const OpenFile& file) { return &file == self; });
  return EFI_SUCCESS;
}

EFI_STATUS Delete(EFI_FILE_PROTOCOL* self) {
  const OpenFile& file = Self(self);
  // The root, a folder with children and anything on a read-only volume stay.
  const bool possible = file.entry->parent && file.entry->children.empty() && !file.fileSystem->readOnly;
  if (possible) std::erase(file.entry->parent->children, file.entry);
  // The handle is closed even if the deletion failed, as UEFI demands. It comes last, since it
  // destroys the file used above.
  Close(self);
  return possible ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
}

EFI_STATUS GetPosition(EFI_FILE_PROTOCOL* self, uint64_t* position) {
  if (Self(self).entry->folder) return EFI_UNSUPPORTED;
  *position = Self(self).position;
  return EFI_SUCCESS;
}

EFI_STATUS SetPosition(EFI_FILE_PROTOCOL* self, uint64_t position) {
  OpenFile& file = Self(self);
  // A folder can only be rewound, which starts its listing again.
  if (file.entry->folder && position != 0) return EFI_UNSUPPORTED;
  // The highest value stands for the end of the file. Other positions may lie beyond the end: Read
  // then fails, while Write fills the gap.
  file.position = position == UINT64_MAX ? file.entry->data.size() : position;
  return EFI_SUCCESS;
}

EFI_STATUS GetInfo(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, size_t* size, void* buffer) {
  const OpenFile& file = Self(self);
  const FileSystem& volume = *file.fileSystem;
  if (!volume.present) return EFI_NO_MEDIA;
  if (*type == EFI_FILE_INFO::GUID) return FillBuffer(FileInfo(*file.entry, file.entry->name), size, buffer);
  if (*type == VOLUME_LABEL_INFO) return FillBuffer(Terminated(volume.label), size, buffer);
  if (*type != EFI_FILE_SYSTEM_INFO::GUID) return EFI_UNSUPPORTED;
  EFI_FILE_SYSTEM_INFO info = {0, volume.readOnly, volume.capacity, volume.FreeSpace(), CLUSTER_SIZE};
  return FillBuffer(WithName(info, offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel), volume.label), size, buffer);
}

// Only the size, and the name within the same folder, can be changed.
EFI_STATUS SetInfo(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, size_t size, const void* buffer) {
  // Refusing folders also keeps out the root, the one entry without the parent needed below.
  if (*type != EFI_FILE_INFO::GUID || Self(self).entry->folder) return EFI_UNSUPPORTED;
  if (size <= sizeof(EFI_FILE_INFO)) return EFI_BAD_BUFFER_SIZE;
  OpenFile& file = Self(self);
  const auto& info = *static_cast<const EFI_FILE_INFO*>(buffer);
  const auto namesake = file.fileSystem->Walk(file.entry->parent->shared_from_this(), info.FileName);
  // Walk ignores case and may find the file itself, so changing "a" to "A" is allowed.
  if (namesake && namesake != file.entry) return EFI_ACCESS_DENIED;
  // Resizing can fail, so it comes before the new name, and an error leaves both as they were.
  const EFI_STATUS status = Resize(file, info.FileSize);
  if (!IsError(status)) file.entry->name = info.FileName;
  return status;
}

EFI_STATUS Flush(EFI_FILE_PROTOCOL* self) { return Self(self).writable ? EFI_SUCCESS : EFI_ACCESS_DENIED; }

// Open and NewHandle need each other: one makes handles, the other binds Open to them.
EFI_FILE_PROTOCOL* NewHandle(FileSystem& fileSystem, std::shared_ptr<FileEntry> entry, bool writable);

EFI_STATUS Open(EFI_FILE_PROTOCOL* self, EFI_FILE_PROTOCOL** opened, const char16_t* path, uint64_t mode,
                uint64_t attributes) {
  FileSystem& fileSystem = *Self(self).fileSystem;
  const bool create = mode == (READ_WRITE | EFI_FILE_MODE_CREATE);
  // Exactly three modes are valid: read, read and write, and both with create.
  if (!path || (mode != EFI_FILE_MODE_READ && mode != READ_WRITE && !create)) return EFI_INVALID_PARAMETER;
  if (std::u16string_view(path).find_first_of(FORBIDDEN_CHARACTERS) != std::u16string::npos) {
    return create ? EFI_INVALID_PARAMETER : EFI_NOT_FOUND;
  }
  if (!fileSystem.present) return EFI_NO_MEDIA;
  if (fileSystem.readOnly && mode != EFI_FILE_MODE_READ) return EFI_WRITE_PROTECTED;
  using enum FileSystem::Create;
  // A new directory entry needs room, as the last cluster of a full FAT directory would.
  if (create && fileSystem.FreeSpace() == 0 && !fileSystem.Walk(Self(self).entry, path, NOTHING)) {
    return EFI_VOLUME_FULL;
  }
  // Create opens an existing entry as it is, with its content; the attributes matter only for a
  // new one.
  const auto entry = fileSystem.Walk(Self(self).entry, path,
                                     !create                           ? NOTHING
                                     : attributes & EFI_FILE_DIRECTORY ? FOLDER
                                                                       : FILE);
  if (!entry) return EFI_NOT_FOUND;
  *opened = NewHandle(fileSystem, entry, mode != EFI_FILE_MODE_READ);
  return EFI_SUCCESS;
}

EFI_FILE_PROTOCOL* NewHandle(FileSystem& fileSystem, std::shared_ptr<FileEntry> entry, bool writable) {
  // The handle is the address of this list element, so it holds until it is closed or the list is
  // cleared. It shares ownership of the entry, which thus outlives its deletion through another
  // handle.
  OpenFile& file = fileSystem.openFiles.emplace_back(OpenFile{{REVISION}, &fileSystem, std::move(entry), writable});
  Bind<Open>(file.Open);
  Bind<Close>(file.Close);
  Bind<Delete>(file.Delete);
  Bind<Read>(file.Read);
  Bind<Write>(file.Write);
  Bind<GetPosition>(file.GetPosition);
  Bind<SetPosition>(file.SetPosition);
  Bind<GetInfo>(file.GetInfo);
  Bind<SetInfo>(file.SetInfo);
  Bind<Flush>(file.Flush);
  return &file;
}

EFI_STATUS OpenRoot(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root) {
  auto& fileSystem = *static_cast<FileSystem*>(self);
  if (!fileSystem.present) return EFI_NO_MEDIA;
  *root = NewHandle(fileSystem, fileSystem.root, !fileSystem.readOnly);
  return EFI_SUCCESS;
}

}  // namespace

// The root has no name and no parent, and the missing parent is how other functions recognize it.
FileSystem::FileSystem(std::u16string_view volumeLabel)
    : EFI_SIMPLE_FILE_SYSTEM_PROTOCOL{REVISION}, label(volumeLabel), root(new FileEntry(u"", true, nullptr)) {
  Bind<OpenRoot>(OpenVolume);
}

// Follows the path part by part, ignoring case, and returns null if a part is missing, a file
// stands where a folder is needed, or ".." leads above the root. An empty path gives the starting
// entry. An entry that exists is returned whatever kind was to be created.
std::shared_ptr<FileEntry> FileSystem::Walk(std::shared_ptr<FileEntry> from, std::u16string_view path,
                                            Create create) const {
  if (path.starts_with(u'\\')) from = root;
  while (from && !path.empty()) {
    const std::u16string_view name = path.substr(0, path.find(u'\\'));
    // Takes the separator along, which the last part may lack: "a\b" shrinks to "b" and then to
    // nothing.
    path.remove_prefix(std::min(name.size() + 1, path.size()));
    if (name.empty() || name == u".") continue;
    if (!from->folder) return nullptr;
    if (name == u"..") {
      from = from->parent ? from->parent->shared_from_this() : nullptr;
      continue;
    }
    auto& children = from->children;
    const auto child = std::ranges::find(children, ToUpper(name), [](const auto& it) { return ToUpper(it->name); });
    if (child != children.end()) {
      from = *child;
    } else if (create != Create::NOTHING && path.empty()) {
      // The rest of the path is empty, so this is the last part; missing folders before it are not
      // created.
      from = children.emplace_back(new FileEntry(name, create == Create::FOLDER, from.get()));
    } else {
      return nullptr;
    }
  }
  return from;
}

// The capacity can be set below what is in use. The minimum then gives 0 where the unsigned
// difference would wrap: with 100 bytes of capacity and 150 used, 100 - 100.
uint64_t FileSystem::FreeSpace() const { return capacity - std::min(capacity, UsedSpace(*root)); }

}  // namespace sandbox
