// A folder as a file list shows it, and the way from it to other folders.
#pragma once

#include "pages/files/file_access.h"

class FolderView {
 public:
  // Lists the files that have either spelling of the extension in their name.
  FolderView(const FileSystemList& volumes, std::u16string_view lowerExtension, std::u16string_view upperExtension)
      : volumes_(volumes), lowerExtension_(lowerExtension), upperExtension_(upperExtension) {}

  // A path such as "fs0:\" or "fs0:\folder\". A folder that cannot be read has no entries.
  void Open(std::u16string path);
  void Reload() { Open(path_); }
  // Goes into an entry that is a folder; ".." goes up.
  void Enter(const DirectoryEntry& folder);

  const std::u16string& Path() const { return path_; }
  const DirectoryListing& Entries() const { return entries_; }
  // One for each entry: its time, its size or "<DIR>", and its name.
  std::vector<std::u16string> RowTexts() const;

 private:
  const FileSystemList& volumes_;
  std::u16string_view lowerExtension_;
  std::u16string_view upperExtension_;
  std::u16string path_;
  DirectoryListing entries_;
};
