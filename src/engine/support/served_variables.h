// The variables that a running setup serves through its SetupServicesProtocol, read as any other driver reads them.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// The cache's own bytes of a variable, as the installed protocol gives them; empty when it does not.
MutableByteSpan FindServedVariable(const char16_t* name, const EFI_GUID& guid);
