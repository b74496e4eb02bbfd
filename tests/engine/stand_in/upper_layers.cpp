#include "engine/stand_in/upper_layers.h"

#include <memory>

#include "driver/layer_links.h"
#include "engine/exit_actions/exit_actions.h"
#include "engine/interfaces/hook_dispatch.h"
#include "engine/interfaces/hooks.h"
#include "engine/interfaces/links.h"
#include "engine/security/password.h"
#include "platform/module_entry.h"
#include "sandbox/host/fail.h"

namespace sandbox {
namespace {

// The engine's own handlers, as the driver's table lists them.
const HookEntry ENGINE_HOOKS[] = {
    {HOOK_ENCODE_PASSWORD, {Run<EncodePassword>}},
    {HOOK_GET_COLOR_SCHEME, {Run<GetColorScheme>}},
    {HOOK_LOAD_DEFAULTS, {Run<LoadDefaultsHandler>}},
};

// Renewed with the machine, as the driver's state is.
StandInPost post;
StandInPages pages;

}  // namespace

void StandInPost::SetAccessLevel(Access level) { Security().accessLevel = level; }

}  // namespace sandbox

void ConnectLayers() {
  sandbox::post = sandbox::StandInPost();
  Links.post = &sandbox::post;
  Links.pages = &sandbox::pages;
  Links.hooks = sandbox::ENGINE_HOOKS;
  Links.hookDefaults = {};
}

// A test that needs the whole driver belongs to the driver's tests.
EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  sandbox::Fail("the engine's tests run without the driver");
}
