// The update server's list of the firmware versions for one board.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/uefi/base.h"

struct IndexEntry {
  std::u16string Name;
  uint64_t Version = 0;
  EFI_TIME releaseDate = {};  // The year counts from 2000.
  std::u16string ROMPath;     // The folder, with the index's own separators.
};

struct UpdateIndex {
  // Entry 0 doubles as the summary: it ends up as a copy of the entry with the highest version. Without any, it has a
  // version older than every firmware and no path.
  std::array<IndexEntry, 20> entries;
  size_t count = 0;
};

// Groups that are incomplete or malformed are passed over.
UpdateIndex AnalyzeIdx(std::string_view text);
