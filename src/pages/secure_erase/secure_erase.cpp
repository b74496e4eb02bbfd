#include "pages/secure_erase/secure_erase.h"

#include "engine/support/nvram.h"
#include "pages/dialogs/message_box.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/menu/page_lookup.h"
#include "pages/run_state.h"
#include "pages/secure_erase/erase_page_layout.h"
#include "pages/secure_erase/erase_run.h"
#include "pages/start_requests.h"
#include "platform/hardware.h"
#include "strings/secure_erase.h"

namespace {

constexpr size_t SETUP_STORAGE_MODE = 247;
constexpr uint8_t STORAGE_MODE_AHCI = 0;

struct SecureEraseState {
  std::optional<EraseDeviceList> devices;  // nothing when the stored mode is not AHCI
  std::unique_ptr<MenuNode> page;
  // Where the user came from. Null when setup opened on this page.
  Ref<MenuItem> savedPage;
  Ref<MenuItem> savedFocus;
  void (*leaveToSetup)() = nullptr;
};

SecureEraseState& State() { return RunState<SecureEraseState>(); }

void LeaveSecureErase() {
  if (MessageBoxIds(STR_SECURE_ERASE, STR_ERASE_LEAVE, MESSAGE_BOX_YES_NO) != ANSWER_OK) return;
  const SecureEraseState& state = State();
  if (state.savedPage && state.savedPage->node) return ActivateNodePage(*state.savedPage->node, state.savedFocus.get());
  state.leaveToSetup();
}

void RefreshDeviceRows() { UpdateNodeTree(*State().page); }

void OpenSecureErasePage() {
  SecureEraseState& state = State();
  if (!state.devices || ReadConfigToken8(STORAGE_MODE_TOKEN) != STORAGE_MODE_AHCI) {
    MessageBoxIds(STR_SECURE_ERASE, STR_ERASE_NEEDS_AHCI);
    return;
  }
  state.page = BuildSecureErasePage(
      *state.devices, [](EraseDevice& device) { OnEraseDeviceSelected(device, RefreshDeviceRows); }, LeaveSecureErase);
  ActivateNodePage(*state.page);
}

}  // namespace

void InitSecureErase(void (*leaveToSetup)()) {
  State().leaveToSetup = leaveToSetup;
  const PoolBuffer setup = GetVariableAlloc(u"Setup", SetupVariableGuid);
  if (setup.size() > SETUP_STORAGE_MODE && setup[SETUP_STORAGE_MODE] == STORAGE_MODE_AHCI) {
    State().devices = EnumerateEraseDevices();
  }
}

void OnSecureEraseAction() {
  const ActiveView active = CurrentActiveView();
  State().savedPage = active.page;
  State().savedFocus = active.focus;
  OpenSecureErasePage();
}

void ResumeSecureErase() {
  constexpr uint8_t DONE = 0;
  if (ReadNvramValue<uint8_t>(u"SecureErase", SecureEraseGuid).value_or(DONE) == DONE) return;
  WriteNvram(u"SecureErase", SecureEraseGuid, VARIABLE_NV_BS_RT, BytesOf(DONE));
  OpenSecureErasePage();
}
