/*
 * Tells from stored variables whether a start has to go back into setup; an absent variable counts
 * as no request.
 */
#include "pages/start_requests.h"

#include "engine/support/nvram.h"
#include "post/flow/post_state.h"

bool IsStartModeRequested() {
  return ReadNvramValue<uint8_t>(u"WizardRaidFlag", BoardVariableGuid).value_or(0) != 0 ||
         ReadNvramValue<uint8_t>(u"EnterZyUpdate", EnterZyUpdateGuid) == 1;
}

bool IsSecureEraseRequested() { return ReadNvramValue<uint8_t>(u"SecureErase", SecureEraseGuid).value_or(0) != 0; }
