// Texts that are made at run time, for nodes that show a string by its id.
#pragma once

#include "engine/hii/hii_strings.h"
#include "engine/support/hii_strings.h"
#include "engine/support/print.h"

// Sets the string in every language of its package.
template <typename... Arguments>
void SetHiiStringPrintf(EFI_HII_HANDLE handle, uint16_t id, std::u16string_view format, const Arguments&... arguments) {
  const std::u16string text = Format(format, arguments...);
  // Each write has the HII database rebuild the package, for every language.
  if (GetHiiString(handle, id) != text) LibHiiSetStringAllLanguages(handle, id, text.c_str());
}
