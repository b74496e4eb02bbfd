// The live readings of the Monitor page. Each is a choice between watching and ignoring a sensor, whose first option
// is rewritten whenever setup calls back.
#pragma once

#include "board/forms/form_package.h"

namespace board {

// EFI_UNSUPPORTED for any other question.
EFI_STATUS OnMonitorQuestion(const FormPackage::Call& call);

}  // namespace board
