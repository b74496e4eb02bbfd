// Runs the engine, without its pages, over the forms of the stock firmware's own drivers, and changes some of their
// settings as a user would. Every start logs the settings as it finds them.
#include <algorithm>

#include "driver/layer_links.h"
#include "engine/browser/form_browser.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/defaults.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/hii_notifications.h"
#include "engine/forms/question_options.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_cleanup.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"

namespace {

constexpr char16_t IP4_STORE[] = u"IP4_CONFIG2_IFR_NVDATA";
constexpr char16_t ISCSI_STORE[] = u"ISCSI_CONFIG_IFR_NVDATA";

// The list call gets a size of zero, so it only reports the bytes it would need: 24 bytes of
// 8-byte handles mean 3 packages. That count is logged beside the number of form sets the engine
// parsed.
void LogFormSets() {
  UINTN size = 0;
  EFI_HII_HANDLE none = nullptr;
  Hii().database->ListPackageLists(Hii().database, EFI_HII_PACKAGE_FORMS, nullptr, &size, &none);
  DebugPrint("stock: %d of %d packages parsed\n", FormSetRecords().size(), size / sizeof(none));
  for (const FormSetRecord& formSet : FormSetRecords()) {
    DebugPrint("stock: %s form set %s\n", formSet.counted ? "listed" : "unlisted",
               GetHiiString(formSet.handle, GetTitleStringId(formSet.FormSetOpcode())));
  }
}

// Returns the first live question whose variable name and displayed prompt both match, or null.
// The walk has no early exit, so the callback skips the remaining questions once one is found.
const QuestionRecord* FindByPrompt(std::u16string_view varStore, std::u16string_view prompt) {
  const QuestionRecord* found = nullptr;
  ForEachLiveQuestion([&](const QuestionRecord& question) {
    if (found || GetVariableRecord(question.variableIndex)->name != varStore) return;
    if (GetHiiString(question.hiiHandle, question.promptId) == prompt) found = &question;
  });
  return found;
}

// Reads the question's bytes from the engine's cache, so edits show up here before they are saved.
PoolBuffer CachedBytes(const QuestionRecord& question) {
  PoolBuffer value = PoolBuffer::Zeroed(GetQuestionStorageWidth(question));
  ReadVariablePart(question.variableIndex, GetQuestionVarOffset(question), value.size(), value.data());
  return value;
}

void LogValue(const char* when, const QuestionRecord& question) {
  const PoolBuffer value = CachedBytes(question);
  const bool isText = question.controlType == CONTROL_TYPE_STRING;
  // Values other than text are logged by their first byte alone, which is enough for the
  // checkboxes changed here.
  DebugPrint("stock: %s %s [%s]\n", when, GetHiiString(question.hiiHandle, question.promptId),
             isText ? Ucs2FromBytes(value) : Format(u"%d", value[0]));
}

// Does nothing if the question is not found or any condition holds for it. The new bytes may be
// shorter than the question's storage but must not be longer: the name's 26 characters fill 52
// bytes, and the zeros after them end the string.
void Change(std::u16string_view varStore, std::u16string_view prompt, ByteSpan start) {
  const QuestionRecord* question = FindByPrompt(varStore, prompt);
  if (!question || EvaluateControlCondition(*question) != COND_NONE) return;
  LogValue("found", *question);
  PoolBuffer value = PoolBuffer::Zeroed(GetQuestionStorageWidth(*question));
  std::ranges::copy(start, value.begin());
  // This has to run before the write, while the cache still holds the old value.
  SaveControlValueBeforeCallback(question);
  WriteVariablePart(question->variableIndex, GetQuestionVarOffset(*question), value.size(), value.data());
  // The callback comes after the write, so it finds the new value in the cache. The second log
  // reads the cache again and thus includes what the callback may have changed.
  if (question->HasFlag(QUESTION_FLAG_CALLBACK)) CallControlCallback(*question, EFI_BROWSER_ACTION_CHANGED);
  LogValue("edited", *question);
}

void Save(std::u16string_view varStore) {
  // Ends at the first index without a record. It goes on after a match, because several variables
  // may share one name.
  for (uint32_t i = 0; const VariableRecord* variable = GetVariableRecord(i); ++i) {
    if (variable->name != varStore) continue;
    DebugPrint("stock: saving %s: %r\n", varStore, WriteVariableByIndex(i, GetCachedVariable(i)));
  }
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  ConnectLayers();  // as the driver's entry does, before any hook runs
  RemoveFormBrowser();
  InstallProtocol(image, &FormBrowser());
  DebugPrint("stock: opening: %r\n", PrepareSetupData());
  ProcessHiiNotifications();
  DrainHiiNotifications();
  LogFormSets();

  constexpr uint8_t ON[] = {1};
  // The edits run in this order because Change skips a question that a condition holds back, and
  // turning on "Configured" may be what frees "Enable DHCP".
  Change(IP4_STORE, u"Configured", ON);
  Change(IP4_STORE, u"Enable DHCP", ON);
  Change(ISCSI_STORE, u"iSCSI Initiator Name", BytesIn(std::u16string_view(u"iqn.2026-01.test.setup:one")));
  // Until here the edits are in the cache alone. Each store is written once, after all its
  // changes.
  Save(IP4_STORE);
  Save(ISCSI_STORE);

  SetupCleanup(EFI_SUCCESS);
  UninstallProtocol(image, &FormBrowser());
  DebugPrint("stock: done\n");
  return EFI_SUCCESS;
}
