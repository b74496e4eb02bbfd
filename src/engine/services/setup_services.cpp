#include "engine/services/setup_services.h"

#include <algorithm>

#include "engine/browser/form_browser.h"
#include "engine/exit_actions/exit_actions.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/events.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"
#include "platform/uefi/post_services.h"

namespace {

constexpr uint8_t MESSAGE_FAILED = 255;

// The step keys that the edit box forwards as a commit at this moment.
uint64_t heldEditKeys = 0;

// The cache is handed out as it is, so that what a caller holds follows every reload.
static_assert(sizeof(PoolBuffer) == sizeof(VariableCacheEntry) && alignof(PoolBuffer) == alignof(VariableCacheEntry));

// The variable table in its stored form, as last handed out.
std::vector<uint8_t> variableList;

std::vector<uint8_t> PackVariableList() {
  const auto count = static_cast<uint32_t>(GetVariableCount());
  const size_t offsetsEnd = sizeof(count) + count * sizeof(uint32_t);
  const size_t padding = offsetsEnd % alignof(StoredVariableRecord);
  ByteWriter list;
  list.Write(count);
  for (size_t index = 0; index < count; ++index) {
    list.Write(static_cast<uint32_t>(offsetsEnd + padding + index * sizeof(StoredVariableRecord)));
  }
  list.WriteZeroes(padding);
  for (const VariableRecord& variable : CurrentTables().variables) {
    StoredVariableRecord stored = {};
    stored.guid = variable.guid;
    CopyString(stored.name, variable.name);
    stored.attributes = variable.attributes;
    stored.varStoreId = variable.varStoreId;
    stored.flags = variable.flags;
    stored.storageInfo = variable.storageInfo;
    stored.hiiHandle = reinterpret_cast<uintptr_t>(variable.hiiHandle);
    stored.size = variable.size;
    list.Write(stored);
  }
  return list.Take();
}

EFI_STATUS EFIAPI GetVariableTables(VariableTables* tables) {
  if (!tables) return EFI_INVALID_PARAMETER;
  if (Settings().cache.empty()) return EFI_NOT_READY;
  GrowValueArrays();
  // Copied rather than moved, so that a list of the same length stays where an earlier caller has it.
  const std::vector<uint8_t> packed = PackVariableList();
  variableList.assign(packed.begin(), packed.end());
  *tables = {reinterpret_cast<VariableCacheEntry*>(Settings().cache.data()), variableList.data()};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteVariable(uint32_t index, const void* buffer, size_t size) {
  if (Settings().cache.empty()) return EFI_NOT_READY;
  if (!buffer) return EFI_INVALID_PARAMETER;
  return WriteVariableByIndex(index, {static_cast<const uint8_t*>(buffer), size});
}

void* EFIAPI ReadVariable(uint32_t index, size_t* size) {
  PoolBuffer value = ReadVariableByIndex(index);
  if (size) *size = value.size();
  return value.Release();
}

uint8_t EFIAPI ShowMessage(const MessageRecord* message, uint8_t type) {
  auto* post = LocateProtocol<PostServicesProtocol>();
  if (!post || !message) return MESSAGE_FAILED;
  const std::u16string title = GetHiiString(message->hiiHandle, message->titleId);
  const std::u16string text = GetHiiString(message->hiiHandle, message->messageId);
  uint8_t answer = 0;
  return IsError(post->ShowMessageBox(title.c_str(), text.c_str(), type, &answer)) ? MESSAGE_FAILED : answer;
}

EFI_STATUS EFIAPI FindVariable(const char16_t* name, const EFI_GUID* guid, void** buffer, size_t* size) {
  if (!name || !guid || !buffer || !size) return EFI_INVALID_PARAMETER;
  if (Settings().cache.empty()) return EFI_NOT_READY;
  const std::optional<uint32_t> index = FindVariableIndex(name, *guid);
  if (!index) return EFI_NOT_FOUND;
  const MutableByteSpan value = CachedValue(*index);
  *buffer = value.data();
  *size = value.size();
  return EFI_SUCCESS;
}

uint64_t EFIAPI GetEditKeyState() { return HeldEditKeys(); }

uint64_t EFIAPI Reserved6() { return 0; }

EFI_STATUS EFIAPI InputDialog(EFI_HII_HANDLE hiiHandle, uint16_t titleId, uint16_t promptId, char16_t* text,
                              size_t maxCharacters) {
  if (!text) return EFI_INVALID_PARAMETER;
  return Browsing().inSetup ? Links.pages->ShowEditBox(hiiHandle, titleId, promptId, text, maxCharacters)
                            : EFI_NOT_READY;
}

EFI_STATUS EFIAPI LaunchUserProfile(UserProfileCallback callback) {
  if (!Browsing().inSetup) return EFI_NOT_READY;
  if (!callback) return EFI_INVALID_PARAMETER;
  if (Links.pages->RunUserProfilePage(callback)) return EFI_SUCCESS;
  uint8_t answer = 0;
  if (auto* post = LocateProtocol<PostServicesProtocol>()) {
    post->ShowMessageBox(u"Unable to launch KOLT User Profile",
                         u"Please ensure that USB flash drive with corresponding \nfiles is plugged in, and try again.",
                         MESSAGE_BOX_OK, &answer);
  }
  return EFI_LOAD_ERROR;
}

EFI_STATUS EFIAPI RestoreDefaults() {
  return Settings().cache.empty() ? EFI_NOT_READY : LoadDefaults(Settings().standardDefaults);
}

SetupServicesProtocol setupServices = {
    GetVariableTables, WriteVariable, ReadVariable, ShowMessage,       FindVariable,
    GetEditKeyState,   Reserved6,     InputDialog,  LaunchUserProfile, RestoreDefaults,
};

}  // namespace

HeldEditKey::HeldEditKey(uint64_t key) : key_(key) { heldEditKeys |= key; }

HeldEditKey::~HeldEditKey() { heldEditKeys &= ~key_; }

uint64_t HeldEditKeys() { return heldEditKeys; }

EFI_STATUS InstallSetupServicesProtocol() {
  // From the second entry into setup on this fails, because the protocol is already there.
  EFI_HANDLE handle = ImageHandle();
  InstallProtocol(handle, &setupServices);
  return SignalProtocolGuid(SetupServicesReadyGuid);
}
