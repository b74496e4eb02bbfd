#include "engine/browser/form_browser.h"

#include <algorithm>

#include "engine/exit_actions/exit_actions.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/hii_notifications.h"
#include "engine/forms/send_form_request.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/config_string.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/varstore.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware.h"
#include "platform/scope_exit.h"
#include "platform/uefi/post_services.h"

namespace {

EFI_STATUS RunSetupOnRequestedForms() {
  if (Settings().cache.empty()) {
    if (const EFI_STATUS status = LoadVariableCache(); IsError(status)) return status;
  }
  // Lets pending notifications run, and setup wait for events whatever level the caller came in at.
  SwitchTpl(TPL_APPLICATION);
  Links.pages->UpdateSetupTitleStrings();
  if (auto* input = SystemTable()->ConIn) input->Reset(input, false);
  PostLayer& post = *Links.post;
  post.StopPostKeyTimer();
  const bool requested = post.SetupRequested();
  const EFI_STATUS status = Links.pages->RunGraphicalSetup();
  post.SetSetupRequested(requested);
  return status;
}

EFI_STATUS EFIAPI SendForm(EFI_FORM_BROWSER2_PROTOCOL*, EFI_HII_HANDLE* handles, UINTN handleCount,
                           const EFI_GUID* formSet, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*,
                           EFI_BROWSER_ACTION_REQUEST*) {
  if (Browsing().inSetup) {
    uint8_t answer = 0;
    if (auto* post = LocateProtocol<PostServicesProtocol>()) {
      post->ShowMessageBox(u"SendForm Unsupported", u"SendForm Not suppored Nestedly or from Valid Setup Context!",
                           MESSAGE_BOX_OK, &answer);
    }
    return EFI_UNSUPPORTED;
  }
  const ScopeExit cleanUp([] {
    SetSendFormRequest({});
    DiscardHiiNotifications();
    FreeStoreCopy();
  });
  if (!handles || handleCount == 0) return EFI_INVALID_PARAMETER;
  Links.post->EnsurePostScreen();
  SendFormRequest request;
  if (formSet) request.formSetGuid = *formSet;
  std::copy_if(handles, handles + handleCount, std::back_inserter(request.handles), HasFormsPackage);
  SetSendFormRequest(std::move(request));
  return CurrentSendForm().handles.empty() ? EFI_NOT_FOUND : RunSetupOnRequestedForms();
}

// Several adapters of one driver have varstores of the same name; the one being called back means its own.
std::optional<uint32_t> FindBufferVarstore(const EFI_GUID& guid, std::u16string_view name) {
  std::optional<uint32_t> match;
  for (uint32_t index = 0; const VariableRecord* variable = GetVariableRecord(index); ++index) {
    if (variable->HasFlag(VARIABLE_FLAG_NVRAM | VARIABLE_FLAG_NAME_VALUE)) continue;
    if (variable->guid != guid || variable->name != name) continue;
    if (variable->hiiHandle == Browsing().context.hiiHandle) return index;
    match = index;
  }
  return match;
}

EFI_STATUS RetrieveResults(const VariableRecord& variable, ByteSpan value, UINTN& size, char16_t* results) {
  std::u16string header;
  if (const EFI_STATUS status = LocateHiiProtocols(); IsError(status)) return status;
  if (const EFI_STATUS status = GetConfigHeader(variable, header); IsError(status)) return status;
  const std::u16string request = header + BuildOffsetWidth(0, value.size());
  char16_t* text = nullptr;
  const char16_t* progress = nullptr;
  const EFI_STATUS status = Hii().configRouting->BlockToConfig(Hii().configRouting, request.c_str(), value.data(),
                                                               value.size(), &text, &progress);
  if (IsError(status)) return status;
  const PoolPtr<char16_t> response(text);

  std::u16string_view blocks = text;
  blocks.remove_prefix(std::min(header.size() + 1, blocks.size()));
  const UINTN needed = (blocks.size() + 1) * sizeof(char16_t);
  if (std::exchange(size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  *std::ranges::copy(blocks, results).out = u'\0';
  return EFI_SUCCESS;
}

EFI_STATUS SetResults(uint32_t index, const char16_t* results) {
  if (GetVariableRecord(index)->HasFlag(VARIABLE_FLAG_NAME_VALUE)) return EFI_UNSUPPORTED;
  PoolBuffer value = GetCachedVariable(index);
  if (!value) return EFI_OUT_OF_RESOURCES;
  if (!results || !DecodeConfigBlocks(results, 0, value)) return EFI_INVALID_PARAMETER;
  if (index == VARIABLE_LEGACY_DEV_ORDER && !HasBootOverride()) return EFI_SUCCESS;
  // The driver has given the value in its cached form, so none of WriteVariablePart's conversions applies.
  const EFI_STATUS status = SetCachedValue(index, value);
  if (!IsError(status)) NoteVariableChanged(index);
  return status;
}

EFI_STATUS EFIAPI BrowserCallback(EFI_FORM_BROWSER2_PROTOCOL*, UINTN* size, char16_t* results, BOOLEAN retrieve,
                                  const EFI_GUID* guid, const char16_t* name) {
  if (!Browsing().inCallback && !Browsing().loadingDefaults) return EFI_UNSUPPORTED;
  if (!size || (!results && *size != 0)) return EFI_INVALID_PARAMETER;

  std::optional<uint32_t> index = Browsing().context.variableIndex;
  if (guid) index = name ? FindBufferVarstore(*guid, name) : std::nullopt;
  if (!index) return EFI_NOT_FOUND;
  const VariableRecord* variable = GetVariableRecord(*index);
  if (!variable) return EFI_SUCCESS;
  if (variable->HasFlag(VARIABLE_FLAG_NVRAM)) return EFI_INVALID_PARAMETER;

  const ByteSpan value = CachedValue(*index);
  if (value.empty()) return EFI_SUCCESS;
  return retrieve ? RetrieveResults(*variable, value, *size, results) : SetResults(*index, results);
}

// Installed by the module entry; other drivers hold its address.
EFI_FORM_BROWSER2_PROTOCOL formBrowser = {SendForm, BrowserCallback};

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL& FormBrowser() { return formBrowser; }

void RemoveFormBrowser() {
  const std::vector<EFI_HANDLE> handles = LocateHandles(EFI_FORM_BROWSER2_PROTOCOL::GUID);
  if (handles.empty()) return;
  UninstallProtocol(handles.front(), HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(handles.front()));
}
