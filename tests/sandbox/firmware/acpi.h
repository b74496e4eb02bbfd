// The ACPI table protocol, and the root tables through which installed tables are found.
#pragma once

#include "sandbox/bytes.h"

namespace sandbox {

void InstallAcpi();
std::vector<Bytes> InstalledAcpiTables();

}  // namespace sandbox
