// The driver's own Form Browser2: other drivers show their forms with it, and reach the values being edited.
#pragma once

#include "platform/uefi/hii_config.h"

extern EFI_FORM_BROWSER2_PROTOCOL FormBrowser;

// Uninstalls the instance on the first handle that carries one, to make way for ours.
void RemoveFormBrowser();

// Set while the graphical front end runs.
inline bool InSetupFlag = false;
