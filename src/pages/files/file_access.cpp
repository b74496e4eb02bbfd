#include "pages/files/file_access.h"

#include <algorithm>

#include "engine/support/strings.h"
#include "platform/byte_reader.h"

namespace {

constexpr size_t FIRST_ENTRY_SIZE = 288;
// What FAT allows in one directory. A damaged one can go on for ever.
constexpr size_t MAX_DIRECTORY_ENTRIES = 65536;

// Nothing at the end of the directory, or when it cannot be read.
std::optional<DirectoryEntry> ReadDirectoryEntry(EFI_FILE_PROTOCOL& directory, PoolBuffer& buffer) {
  UINTN size = buffer.size();
  EFI_STATUS status = directory.Read(&directory, &size, buffer.data());
  if (size > buffer.size() && buffer.Resize(size)) status = directory.Read(&directory, &size, buffer.data());
  if (IsError(status) || size < offsetof(EFI_FILE_INFO, FileName) || size > buffer.size()) return std::nullopt;

  const auto& information = *reinterpret_cast<const EFI_FILE_INFO*>(buffer.data());
  const bool isDirectory = (information.Attribute & EFI_FILE_DIRECTORY) != 0;
  return DirectoryEntry{Ucs2FromBytes(ByteSpan(buffer).first(size).subspan(offsetof(EFI_FILE_INFO, FileName))),
                        isDirectory, isDirectory ? 0 : information.FileSize, information.ModificationTime};
}

// Within its folder.
EFI_STATUS RenameOpenFile(EFI_FILE_PROTOCOL& file, std::u16string_view name) {
  constexpr size_t NAME_OFFSET = offsetof(EFI_FILE_INFO, FileName);
  const PoolBuffer present = ReadFileInformation(file, EFI_FILE_INFO::GUID);
  PoolBuffer renamed = PoolBuffer::Zeroed(NAME_OFFSET + (name.size() + 1) * sizeof(char16_t));
  if (present.size() < NAME_OFFSET || !renamed) return EFI_DEVICE_ERROR;
  std::ranges::copy(BytesIn(name), std::copy_n(present.begin(), NAME_OFFSET, renamed.begin()));
  reinterpret_cast<EFI_FILE_INFO*>(renamed.data())->Size = renamed.size();
  return file.SetInfo(&file, &EFI_FILE_INFO::GUID, renamed.size(), renamed.data());
}

// Succeeds when there is no such file afterwards.
EFI_STATUS RemoveFile(const FileSystemList& list, std::u16string_view path) {
  EFI_STATUS status = EFI_SUCCESS;
  if (OpenFile file = OpenFileByPath(list, path, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, &status)) {
    DeleteOpenFile(std::move(file));
  } else if (status == EFI_WRITE_PROTECTED) {
    return status;
  }
  return OpenFileByPath(list, path) ? EFI_ACCESS_DENIED : EFI_SUCCESS;
}

}  // namespace

uint64_t ParseFsIndex(std::u16string_view path) {
  for (const char16_t prefix : {u'f', u's', u' '})
    path.remove_prefix(std::min(path.find_first_not_of(prefix), path.size()));
  uint64_t index = 0;
  for (const char16_t character : path) {
    if (!IsDigit(character)) break;
    const uint64_t digit = character - u'0';
    if (index > (UINT64_MAX - digit) / 10) return UINT64_MAX;
    index = index * 10 + digit;
  }
  return index;
}

OpenFile OpenFileByPath(const FileSystemList& list, std::u16string_view path, uint64_t mode, EFI_STATUS* status) {
  EFI_STATUS ignored;
  EFI_STATUS& result = status ? *status : ignored;
  result = EFI_NOT_FOUND;
  const uint64_t index = ParseFsIndex(path);
  const size_t start = path.find(u'\\');
  if (index >= list.volumes.size() || start == path.npos) return nullptr;
  const OpenFile root = OpenRootDirectory(list.volumes[index].handle);
  EFI_FILE_PROTOCOL* file = nullptr;
  if (!root) return nullptr;
  result = root->Open(root.get(), &file, std::u16string(path.substr(start)).c_str(), mode, 0);
  if (IsError(result)) return nullptr;
  if (mode == EFI_FILE_MODE_READ) file->SetPosition(file, 0);
  return OpenFile(file);
}

PoolBuffer ReadWholeFile(EFI_FILE_PROTOCOL& file) {
  if (IsError(file.SetPosition(&file, 0))) return {};
  const auto fileSize =
      ReadAt<uint64_t>(ReadFileInformation(file, EFI_FILE_INFO::GUID), offsetof(EFI_FILE_INFO, FileSize));
  PoolBuffer bytes = fileSize > 0 ? PoolBuffer::Zeroed(fileSize) : PoolBuffer();
  UINTN size = bytes.size();
  if (!bytes || IsError(file.Read(&file, &size, bytes.data())) || size != bytes.size()) return {};
  return bytes;
}

EFI_STATUS WriteWholeFile(EFI_FILE_PROTOCOL& file, ByteSpan bytes) {
  if (!bytes.data()) return EFI_INVALID_PARAMETER;
  if (const EFI_STATUS status = file.SetPosition(&file, 0); IsError(status)) return status;
  UINTN size = bytes.size();
  if (const EFI_STATUS status = file.Write(&file, &size, bytes.data()); IsError(status)) return status;
  // Closing would flush too, but never reports a failure.
  return size == bytes.size() ? file.Flush(&file) : EFI_VOLUME_FULL;
}

EFI_STATUS DeleteOpenFile(OpenFile file) {
  EFI_FILE_PROTOCOL* released = file.release();
  return released->Delete(released);
}

EFI_STATUS ReplaceFile(const FileSystemList& list, const std::u16string& path, ByteSpan bytes) {
  const std::u16string draftPath = path + u".tmp";
  EFI_STATUS status = RemoveFile(list, draftPath);
  if (IsError(status)) return status;
  OpenFile draft = OpenFileByPath(list, draftPath, FILE_MODE_CREATE, &status);
  if (!draft) return status;
  status = WriteWholeFile(*draft, bytes);
  if (!IsError(status)) status = RemoveFile(list, path);
  if (IsError(status)) {
    DeleteOpenFile(std::move(draft));
    return status;
  }
  // Should this fail, the draft stays: it is now the only copy.
  status = RenameOpenFile(*draft, std::u16string_view(path).substr(path.rfind(u'\\') + 1));
  return IsError(status) ? status : draft->Flush(draft.get());
}

std::optional<DirectoryListing> ListDirectory(const FileSystemList& list, std::u16string_view path,
                                              std::initializer_list<std::u16string_view> extensions) {
  const OpenFile directory = OpenFileByPath(list, path);
  PoolBuffer buffer = PoolBuffer::Zeroed(FIRST_ENTRY_SIZE);
  if (!directory || !buffer) return std::nullopt;
  // The bytes of a file must not be taken for entries.
  const PoolBuffer information = ReadFileInformation(*directory, EFI_FILE_INFO::GUID);
  if (!(ReadAt<uint64_t>(information, offsetof(EFI_FILE_INFO, Attribute)) & EFI_FILE_DIRECTORY)) return std::nullopt;

  DirectoryListing listing;
  for (size_t count = 0; count < MAX_DIRECTORY_ENTRIES; ++count) {
    std::optional<DirectoryEntry> entry = ReadDirectoryEntry(*directory, buffer);
    if (!entry) break;
    const auto isInName = [&](std::u16string_view extension) {
      return entry->name.find(extension) != entry->name.npos;
    };
    if (entry->name == u".") continue;
    if (entry->isDirectory || std::ranges::any_of(extensions, isInName)) listing.push_back(std::move(*entry));
  }
  return listing;
}
