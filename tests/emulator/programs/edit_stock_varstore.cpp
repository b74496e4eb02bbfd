// Runs a copy of the engine on the stock drivers' forms: logs the network address, sets it, and saves.
#include "driver/layer_links.h"
#include "engine/forms/defaults.h"
#include "engine/forms/form_parser.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/module_entry.h"

namespace {

constexpr uint32_t FIXED_VARIABLE_COUNT = 55;

// The fixed variables must exist, but none of them is to reach NVRAM.
void MakeEmptySetupData() {
  SetupTables& tables = BuildTimeSetupData().tables;
  tables.pages.emplace_back();
  tables.formSets.emplace_back();
  tables.variables.resize(FIXED_VARIABLE_COUNT, {.flags = VARIABLE_FLAG_CACHE_ONLY});
}

// A fixed address, because the driver applies a DHCP choice but its ExtractConfig never reports one back.
void SetFixedAddress(const QuestionRecord& question) {
  if (GetVariableRecord(question.variableIndex)->name != u"IP4_CONFIG2_IFR_NVDATA") return;
  const std::u16string prompt = GetHiiString(question.hiiHandle, question.promptId);
  const size_t offset = GetQuestionVarOffset(question);
  const auto write = [&](ByteSpan value) {
    WriteVariablePart(question.variableIndex, offset, value.size(), value.data());
  };
  if (prompt == u"Configured") write(BytesOf(true));
  if (prompt == u"Local NetMask") write(BytesOf(u"255.255.255.0"));
  if (prompt == u"Local Gateway") write(BytesOf(u"192.0.2.1"));
  if (prompt == u"Local IP Address") {
    DebugPrint("varstore: address is '%s'.\n", Ucs2FromBytes(CachedValue(question.variableIndex).subspan(offset)));
    write(BytesOf(u"192.0.2.7"));
  }
}

EFI_STATUS SaveDriverVarstores() {
  for (uint32_t index = 0; index < GetVariableCount(); ++index) {
    if (IsNvramVariable(index)) continue;
    if (const EFI_STATUS status = SaveCachedVariable(index); IsError(status)) return status;
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  ConnectLayers();  // as the driver's entry does, before any hook runs
  MakeEmptySetupData();
  if (const EFI_STATUS status = PrepareSetupData(); IsError(status)) return status;
  ForEachLiveQuestion(SetFixedAddress);
  DebugPrint("varstore: saved with %r.\n", SaveDriverVarstores());
  FreeDynamicPages();
  return EFI_SUCCESS;
}
