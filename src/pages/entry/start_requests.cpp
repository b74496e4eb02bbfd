#include "pages/start_requests.h"

#include "engine/support/nvram.h"
#include "post/flow/post_state.h"
#include "post/page_calls.h"

void CheckStartModeFlags() {
  if (ReadNvramValue<uint8_t>(u"WizardRaidFlag", BoardVariableGuid).value_or(0) != 0 ||
      ReadNvramValue<uint8_t>(u"EnterZyUpdate", EnterZyUpdateGuid) == 1) {
    PendingBootFlow = BOOT_FLOW_START_MODE;
  }
}

void ReadSecureEraseRequest() {
  if (ReadNvramValue<uint8_t>(u"SecureErase", SecureEraseGuid).value_or(0) != 0) SetupRequested = true;
}
