// Files of the host: what the build made, and what tests leave to be looked at.
#pragma once

#include <string>

#include "sandbox/bytes.h"

namespace sandbox {

Bytes ReadHostFile(const std::string& path);  // Empty when it cannot be read.

}  // namespace sandbox
