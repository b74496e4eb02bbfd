/*
 * Feeds the inputs in a folder to a fuzz target one by one, printing each path first, so that a
 * crash leaves the name of its input last.
 */
#include "sandbox/replay.h"

#include <cstdio>
#include <filesystem>

#include "sandbox/host/files.h"

namespace sandbox {

void ReplayCorpus(const std::string& folder, int (*target)(const uint8_t*, size_t)) {
  ASSERT_TRUE(std::filesystem::is_directory(folder) && !std::filesystem::is_empty(folder)) << folder << " has no input";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::fprintf(stderr, "%s\n", entry.path().c_str());
    const Bytes input = ReadHostFile(entry.path());
    target(input.data(), input.size());
  }
}

}  // namespace sandbox
