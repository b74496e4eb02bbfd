// What a board maker sets for the update over the Internet. The values are in driver/build_settings.cpp.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/network.h"

// The first host and folder serve when the variable FTMActiveFlag is missing or 1, the second otherwise.
extern const char UPDATE_HOST[];
extern const char UPDATE_INDEX_FOLDER[];
extern const char DOWNLOAD_HOST[];
extern const char DOWNLOAD_INDEX_FOLDER[];
// An index's path is the root, a folder, the model and ".idx".
extern const char INDEX_ROOT[];
extern const char INDEX_MODEL[];
// The name that GetIdxIPbyName resolves.
extern const char INDEX_HOST[];
// Asked after DHCP, and when another resolver stays silent.
extern const EFI_IPv4_ADDRESS PUBLIC_RESOLVER;
// In DER. The driver in a downloaded image must be signed with its key; see cmake/signing.cmake.
extern const ByteSpan UPDATE_CERTIFICATE;
