// Prepares what the secure-boot pages show: the state of each key store, and the firmware's secure-boot modes.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// One byte of "SecureVarPresent", which has one each for dbx, dbt, dbr, db, KEK and PK.
enum class KeyStoreState : uint8_t { Absent, Present, Default, DefaultAndMore, KnownCertificate };

// EFI_SECURITY_VIOLATION unless the store is made of well-formed lists; a last list that does not fit is ignored.
EFI_STATUS ValidateSignatureLists(ByteSpan store, size_t* signatureCount = nullptr);

// Writes "SecureVarPresent" and mirrors it. A malformed store leaves the variable as it was.
EFI_STATUS CheckSecureBootKeys();
// Copies the state variables into the varstores of the same names. Goes on after a failure, and returns the first.
EFI_STATUS MirrorSecureBootState();
