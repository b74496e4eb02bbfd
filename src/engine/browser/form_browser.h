// The driver's own Form Browser2: other drivers show their forms with it, and reach the values being edited.
#pragma once

#include "platform/uefi/hii_config.h"

// The instance to install; it stays at one address for as long as the driver stays.
EFI_FORM_BROWSER2_PROTOCOL& FormBrowser();

// Uninstalls the instance on the first handle that carries one, to make way for ours.
void RemoveFormBrowser();
