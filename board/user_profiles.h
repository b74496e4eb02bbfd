// The board's side of user profiles: what a profile holds, and which ones it accepts.
#pragma once

#include "board/forms/form_package.h"

namespace board {

// The callback of the Tool page's entry.
EFI_STATUS OnUserProfileQuestion(const FormPackage::Call& call);

}  // namespace board
