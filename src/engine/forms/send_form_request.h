// What another driver asked the Form Browser2 to show. The parser reads it to pick the form sets and their tabs, so it
// lives with the forms; the browser sets it for the time of one SendForm.
#pragma once

#include <optional>
#include <vector>

#include "platform/uefi/hii_database.h"

// What the running SendForm was asked to show; no handles outside SendForm.
struct SendFormRequest {
  std::vector<EFI_HII_HANDLE> handles;
  std::optional<EFI_GUID> formSetGuid;
};
const SendFormRequest& CurrentSendForm();
// An empty request ends it.
void SetSendFormRequest(SendFormRequest request);
