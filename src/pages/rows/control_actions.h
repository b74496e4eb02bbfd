// The special questions that do something other than hold a value, and the requests of form callbacks.
#pragma once

#include "engine/setup_data/records.h"
#include "platform/uefi/hii_config.h"

// True when the question needs nothing more, such as following its link.
bool HandleControlAction(QuestionRecord& question);

void HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request);
// The graphical pages stay on a form that its driver asks to leave: always EFI_UNSUPPORTED.
EFI_STATUS LeaveCurrentForm();
