// The signature check for a driver that came over the network.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// Succeeds when the PE32+ file carries an Authenticode signature (SHA-256, RSA) made with the key of the DER
// certificate itself; chains are not followed. Everything else is EFI_SECURITY_VIOLATION.
EFI_STATUS VerifyAuthenticode(ByteSpan peFile, ByteSpan certificate);
