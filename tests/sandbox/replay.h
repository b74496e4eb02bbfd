// Replays a fuzz target's corpus as an ordinary test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace sandbox {

void ReplayCorpus(const std::string& folder, int (*target)(const uint8_t*, size_t));

}  // namespace sandbox
