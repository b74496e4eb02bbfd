#include "post/flow/platform_check.h"

#include "engine/support/nvram.h"
#include "platform/firmware.h"
#include "post/flow/boot_flow.h"
#include "post/flow/post_screen.h"
#include "post/flow/post_state.h"
#include "post/post_session.h"

namespace {

constexpr EFI_GUID CmosFailFlagGuid = Guid("C89DC9C7-5105-472C-A743-B1621E142B41");

struct CmosFailFlag {
  uint8_t reserved;
  uint8_t failed;
};

// The platform's forms own the meaning of these two settings.
bool IsCheckWantedOnFastBoot() {
  constexpr size_t ENABLE_OFFSET = 38, MODE_OFFSET = 39;
  constexpr uint8_t MODE_WITHOUT_CHECK = 2;
  const PoolBuffer setup = GetVariableAlloc(u"Setup", SetupVariableGuid);
  return ReadAt<uint8_t>(setup, ENABLE_OFFSET) != 0 && ReadAt<uint8_t>(setup, MODE_OFFSET) != MODE_WITHOUT_CHECK;
}

void AcknowledgeCmosFailure() {
  auto flag = ReadNvramValue<CmosFailFlag>(u"CMOSfailflag", CmosFailFlagGuid);
  if (!flag || flag->failed != 1) return;
  flag->failed = 0;
  WriteNvram(u"CMOSfailflag", CmosFailFlagGuid, VARIABLE_NV_BS_RT, BytesOf(*flag));
}

}  // namespace

void RunPlatformPostCheck() {
  auto* data = LocateProtocol<PostFlowDataProtocol>();
  if (!data) return;
  const bool fastBoot = ReadBootFlow() == BOOT_FLOW_FIRST_OPTION_ONLY;
  if (!fastBoot || IsCheckWantedOnFastBoot()) data->RunCheck();
  if (fastBoot) data->firstNotice = 0;

  auto* action = LocateProtocol<PostFlowActionProtocol>();
  if (!action || action->Act(data) != EFI_SUCCESS || (data->firstNotice != 1 && data->secondNotice != 1)) return;
  EraseGraphicalLogo();
  uint8_t answer = 0;
  if (data->AskUser(&answer) == PostFlowDataProtocol::ENTER_SETUP || answer == 1) {
    CurrentPost().setupRequested = true;
    CurrentPost().pendingBootFlow = BOOT_FLOW_NORMAL;
    WriteBootFlow(BOOT_FLOW_NORMAL);
  }
  AcknowledgeCmosFailure();
}
