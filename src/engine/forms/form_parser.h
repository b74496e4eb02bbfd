// Builds the working copy of the setup data from the forms that the HII database holds now.
#pragma once

#include "platform/uefi/base.h"

// Build-time pages whose form set is present and unchanged keep their records; every other form set is parsed from its
// IFR. A malformed package is left out. Replaces an earlier working copy, and starts to watch the database for changes.
EFI_STATUS ParseHiiDatabase();

// Drops the working copy, with its refresh events and queued changes. The build-time tables serve again.
void FreeDynamicPages();
