// A volume's files in memory, behind the simple file system protocol.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/uefi/simple_file_system.h"
#include "sandbox/bytes.h"

namespace sandbox {

struct FileEntry : std::enable_shared_from_this<FileEntry> {
  FileEntry(std::u16string_view name, bool folder, FileEntry* parent) : name(name), folder(folder), parent(parent) {}

  std::u16string name;
  bool folder;
  FileEntry* parent;
  Bytes data = {};
  std::vector<std::shared_ptr<FileEntry>> children = {};
};

struct OpenFile : EFI_FILE_PROTOCOL {
  struct FileSystem* fileSystem;
  std::shared_ptr<FileEntry> entry;
  bool writable;
  uint64_t position = 0;  // In a folder, the index of the next entry.
};

struct FileSystem : EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  enum class Create { NOTHING, FILE, FOLDER };

  explicit FileSystem(std::u16string_view volumeLabel);

  // Null when the path leads nowhere. Only its last part is created.
  std::shared_ptr<FileEntry> Walk(std::shared_ptr<FileEntry> from, std::u16string_view path,
                                  Create create = Create::NOTHING) const;
  uint64_t FreeSpace() const;

  std::u16string label;
  std::shared_ptr<FileEntry> root;
  std::list<OpenFile> openFiles;
  uint64_t capacity = 64 << 20;
  bool readOnly = false;
  bool failReads = false;
  bool present = true;
};

}  // namespace sandbox
