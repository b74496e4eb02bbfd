// Tells the user that Secure Boot refused a boot option. Other failures pass silently on to the next option.
#pragma once

#include "platform/uefi/base.h"

// For EFI_SECURITY_VIOLATION.
void ShowBootSecurityViolation(EFI_STATUS status);
// For that and EFI_ACCESS_DENIED, over whatever the screen shows.
void ShowBootFailure(EFI_STATUS status);
