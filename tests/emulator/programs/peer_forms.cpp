// Runs the engine, without its pages, over the forms of the network adapters' option ROMs and of the stock network
// drivers: changes the MTU of every adapter and the iSCSI initiator's name, saves them, and logs what was refused.
#include <algorithm>

#include "driver/layer_links.h"
#include "engine/browser/form_browser.h"
#include "engine/forms/defaults.h"
#include "engine/forms/hii_notifications.h"
#include "engine/forms/question_options.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_cleanup.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_store.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"

namespace {

constexpr char16_t MTU[] = u"mtu";
constexpr char16_t ISCSI_STORE[] = u"ISCSI_CONFIG_IFR_NVDATA";
constexpr char16_t ISCSI_NAME[] = u"iSCSI Initiator Name";
constexpr char16_t NAME[] = u"iqn.2026-01.test.setup:peers";

bool IsInitiatorName(const QuestionRecord& question) {
  return GetVariableRecord(question.variableIndex)->name == ISCSI_STORE &&
         GetHiiString(question.hiiHandle, question.promptId) == ISCSI_NAME;
}

void Edit(const QuestionRecord& question, ByteSpan start) {
  PoolBuffer value = PoolBuffer::Zeroed(GetQuestionStorageWidth(question));
  std::ranges::copy(start, value.begin());
  WriteVariablePart(question.variableIndex, GetQuestionVarOffset(question), value.size(), value.data());
}

void EditPeerSettings(const QuestionRecord& question) {
  const VariableRecord& variable = *GetVariableRecord(question.variableIndex);
  if (variable.HasFlag(VARIABLE_FLAG_NAME_VALUE) && variable.name == MTU) {
    Edit(question, BytesIn(std::u16string_view(u"1400")));
  } else if (IsInitiatorName(question)) {
    Edit(question, BytesIn(std::u16string_view(NAME)));
  }
}

void LogInitiatorName(const QuestionRecord& question) {
  if (!IsInitiatorName(question)) return;
  const ByteSpan value = CachedValue(question.variableIndex).subspan(GetQuestionVarOffset(question));
  DebugPrint("peers: found %s [%s]\n", ISCSI_NAME, Ucs2FromBytes(value));
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  ConnectLayers();  // as the driver's entry does, before any hook runs
  RemoveFormBrowser();
  InstallProtocol(image, &FormBrowser());
  DebugPrint("peers: opening: %r\n", PrepareSetupData());
  ProcessHiiNotifications();
  DrainHiiNotifications();
  ForEachLiveQuestion(LogInitiatorName);

  ForEachLiveQuestion(EditPeerSettings);
  // The drivers' varstores alone: the board's variables are not there to be saved.
  for (uint32_t index = 0; index < GetVariableCount(); ++index) {
    if (IsNvramVariable(index)) continue;
    const EFI_STATUS status = SaveCachedVariable(index);
    if (IsError(status)) DebugPrint("peers: refused %s: %r\n", GetVariableRecord(index)->name, status);
  }
  DebugPrint("peers: saved\n");

  SetupCleanup(EFI_SUCCESS);
  UninstallProtocol(image, &FormBrowser());
  DebugPrint("peers: done\n");
  return EFI_SUCCESS;
}
