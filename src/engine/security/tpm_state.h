// Keeps the TPM page truthful after defaults are loaded, which overwrites the facts that it shows.
#pragma once

#include "platform/uefi/base.h"

// Copies the TPM's state and PCR banks into the cached "Setup". Without "PCRBitmap" no bank counts as active.
EFI_STATUS ReadPcrBitmap();
