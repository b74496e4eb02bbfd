// Reports to the platform's status-code protocol.
#pragma once

#include "platform/uefi/status_code.h"

EFI_STATUS LibReportStatusCode(uint32_t type, uint32_t value);
void ReportDebugText(const char* text);
