// The runtime services: variables, the real-time clock and reset.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace sandbox {

void InitVariables(EFI_RUNTIME_SERVICES& services);  // Keeps the non-volatile ones.
void EraseVariables();
// What the stock boot manager has published, and partly write-protected, by the time that the board starts.
void AddStockVariables();

void InitTimeAndReset(EFI_RUNTIME_SERVICES& services);
void ClearRealTimeClock();

}  // namespace sandbox
