// Finds the pages that REFs lead to when they name a form set or a device, or keep their target in their value.
#pragma once

#include <optional>

#include "platform/uefi/base.h"

// Runs after every change to the set of pages: a REF may lead into a form set that was parsed after its own.
void ResolveRefTargets();

// The first live page with that form id in a form set of that GUID.
std::optional<uint16_t> FindPageByFormSetGuid(const EFI_GUID& guid, uint16_t formId);
