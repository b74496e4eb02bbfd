// The system table, and the small boot services that belong nowhere else.
#pragma once

#include "platform/uefi/system_table.h"

namespace sandbox {

// Empties the pool, the events and the protocol database, and fills in both service tables.
void InitSystemTable();
EFI_SYSTEM_TABLE& TheSystemTable();

}  // namespace sandbox
