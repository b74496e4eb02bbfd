// SSD Secure Erase: the page that lists the solid-state drives, and the ways to it. It needs the AHCI storage mode.
#pragma once

#include <cstdint>

// The platform-configuration token that holds the storage mode in force. Each deliverable has its own.
extern const uint32_t STORAGE_MODE_TOKEN;

// Lists the drives, once for each run of setup. Leaving the page goes back where the user came from or, when setup
// opened on it, to `leaveToSetup`.
void InitSecureErase(void (*leaveToSetup)());
// Opens the page, or explains why it cannot be used.
void OnSecureEraseAction();
// Opens the page when the last reset was made to thaw a frozen drive.
void ResumeSecureErase();
