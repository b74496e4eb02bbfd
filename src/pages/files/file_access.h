// Files and directories by paths such as "fs1:\folder\name".
#pragma once

#include <optional>

#include "gui/files/device_tables.h"
#include "pages/files/file_systems.h"
#include "platform/pool.h"
#include "platform/uefi/simple_file_system.h"

constexpr uint64_t FILE_MODE_CREATE = EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;

// The number of the "fsN:" prefix; all ones when it is too large.
uint64_t ParseFsIndex(std::u16string_view path);
// Null on failure, whose cause goes into `status` if it is given.
OpenFile OpenFileByPath(const FileSystemList& list, std::u16string_view path, uint64_t mode = EFI_FILE_MODE_READ,
                        EFI_STATUS* status = nullptr);

// Empty on failure.
PoolBuffer ReadWholeFile(EFI_FILE_PROTOCOL& file);
// Writes from the start and flushes; a short write is a failure. A longer file keeps its tail.
EFI_STATUS WriteWholeFile(EFI_FILE_PROTOCOL& file, ByteSpan bytes);
// Closes the file too.
EFI_STATUS DeleteOpenFile(OpenFile file);
// Makes the file. One of that name goes only once the new content is wholly on the drive. A failure gives the drive's
// own cause: EFI_WRITE_PROTECTED for a drive that cannot be written at all, EFI_VOLUME_FULL for a full one.
EFI_STATUS ReplaceFile(const FileSystemList& list, const std::u16string& path, ByteSpan bytes);

struct DirectoryEntry {
  std::u16string name;
  bool isDirectory = false;
  uint64_t size = 0;  // of a file
  EFI_TIME modified = {};
};
using DirectoryListing = std::vector<DirectoryEntry>;

// All directories but ".", and the files that have one of the extensions anywhere in their name. Nothing when the path
// is not a directory that can be opened.
std::optional<DirectoryListing> ListDirectory(const FileSystemList& list, std::u16string_view path,
                                              std::initializer_list<std::u16string_view> extensions);
