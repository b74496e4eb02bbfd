// Files that the emulator was given on its command line (-fw_cfg name=...,file=...).
#pragma once

#include <string_view>

#include "platform/pool.h"

namespace board {

// Nothing when there is no such file.
PoolBuffer ReadHostFile(std::string_view name);

}  // namespace board
