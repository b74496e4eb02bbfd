#include "engine/forms/defaults.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/form_parser.h"
#include "engine/forms/question_defaults.h"
#include "engine/interfaces/hooks.h"
#include "engine/security/password.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/variables/legacy_order.h"
#include "engine/variables/nvar_store.h"
#include "engine/variables/stored_value.h"

namespace {

constexpr EFI_GUID DEFAULT_IMAGES_GUID = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");

// Picking a language stores it at once, so a discard needs the old one to write back.
PoolBuffer entryLanguage;

bool HasTableDefault(const QuestionRecord& question) {
  const uint32_t index = question.variableIndex;
  if (question.width == 0 || !IsStoredInVariable(question)) return false;
  return index != VARIABLE_LANGUAGE && index != VARIABLE_BOOT_ORDER && index != VARIABLE_LEGACY_DEV_ORDER;
}

void WriteDefault(ValueArray& values, const QuestionRecord& question, ByteSpan value) {
  // An ordered list that names no default has zeroes for one, and those would empty the list.
  const bool zero = std::ranges::all_of(value, [](uint8_t byte) { return byte == 0; });
  if (zero && question.controlType == CONTROL_TYPE_ORDERED_LIST) return;
  WriteCacheRange(values, question.variableIndex, GetQuestionVarOffset(question), value);
}

EFI_STATUS ReadNvarDefaults(uint32_t index, ByteSpan image, PoolBuffer& entry) {
  const VariableRecord& variable = *GetVariableRecord(index);
  const ByteSpan value = GetNvarVariable(image, variable.name, variable.guid).value_or(ByteSpan());
  if (value.size() > entry.size() && !entry.Resize(value.size())) return EFI_OUT_OF_RESOURCES;
  // An image can neither set a password nor clear one.
  const size_t kept = index == VARIABLE_PASSWORDS ? std::min(PASSWORD_FIELDS_SIZE, value.size()) : 0;
  std::ranges::copy(value.subspan(kept), entry.begin() + kept);
  return EFI_SUCCESS;
}

EFI_STATUS ApplyDefaultImage(const char16_t* name, ValueArray& values) {
  const PoolBuffer image = GetVariableAlloc(name, DEFAULT_IMAGES_GUID);
  for (uint32_t index = 0; !image.empty() && index < values.size(); ++index) {
    if (const EFI_STATUS status = ReadNvarDefaults(index, image, values[index]); IsError(status)) return status;
  }
  return EFI_SUCCESS;
}

PoolBuffer ReadDefaultOrder(const char16_t* name, const EFI_GUID& guid) {
  PoolBuffer order = GetVariableAlloc(name, guid);
  if (order.size() % sizeof(uint16_t) != 0) return {};
  return order;
}

// Only the standard defaults have orders.
void SetDefaultOrder(uint32_t index, PoolBuffer order) {
  if (index < Settings().standardDefaults.size()) Settings().standardDefaults[index] = std::move(order);
  if (index < Settings().manufacturingDefaults.size()) Settings().manufacturingDefaults[index] = {};
}

// The pages write a password into a field of the record, so the whole record must exist.
EFI_STATUS CompletePasswordRecord() {
  const ByteSpan cached = CachedValue(VARIABLE_PASSWORDS);
  if (GetVariableCount() <= VARIABLE_PASSWORDS || cached.size() >= sizeof(PasswordRecord)) return EFI_SUCCESS;
  PasswordRecord record = {};
  std::ranges::copy(cached, MutableBytesOf(record).begin());
  if (const EFI_STATUS status = WriteVariableByIndex(VARIABLE_PASSWORDS, BytesOf(record)); IsError(status)) {
    return status;
  }
  Settings().standardDefaults[VARIABLE_PASSWORDS] = ReadVariableByIndex(VARIABLE_PASSWORDS);
  Settings().manufacturingDefaults[VARIABLE_PASSWORDS] = ReadVariableByIndex(VARIABLE_PASSWORDS);
  return EFI_SUCCESS;
}

}  // namespace

void ApplyPageDefaults(const PageRecord& page, const std::function<bool(uint32_t)>& seedCache) {
  if (!page.IsLive()) return;
  for (const QuestionRecord* question : page.questions) {
    if (!HasTableDefault(*question)) continue;
    WriteDefault(Settings().manufacturingDefaults, *question, question->manufacturingDefault);
    WriteDefault(Settings().standardDefaults, *question, question->standardDefault);
    if (seedCache && seedCache(question->variableIndex)) {
      WriteDefault(Settings().cache, *question, question->standardDefault);
    }
  }
}

EFI_STATUS ApplyStdMfgDefaults() {
  ValueArray standard, manufacturing;
  for (uint32_t index = 0; index < GetVariableCount(); ++index) {
    std::optional<PoolBuffer> value = ReadStoredValue(index);
    if (!value) return EFI_OUT_OF_RESOURCES;
    const PoolBuffer& stored = standard.emplace_back(std::move(*value));
    manufacturing.push_back(stored.empty() ? PoolBuffer() : PoolBuffer::CopyOf(stored));
    if (manufacturing.back().size() != stored.size()) return EFI_OUT_OF_RESOURCES;
  }
  Settings().standardDefaults = std::move(standard);
  Settings().manufacturingDefaults = std::move(manufacturing);

  for (size_t page = 0; page < GetPageCount(); ++page) ApplyPageDefaults(*GetPageByIndex(page));

  const EFI_STATUS status = ApplyDefaultImage(u"StdDefaults", Settings().standardDefaults);
  return IsError(status) ? status : ApplyDefaultImage(u"MfgDefaults", Settings().manufacturingDefaults);
}

EFI_STATUS LoadDefaultOrders() {
  EFI_STATUS status = ApplyStdMfgDefaults();
  if (status == EFI_UNSUPPORTED) {
    status = LoadConfigDefaults(Settings().manufacturingDefaults, DefaultsKind::Manufacturing);
    if (!IsError(status)) status = LoadConfigDefaults(Settings().standardDefaults, DefaultsKind::Standard);
  }
  RememberEntryLanguage();
  SetDefaultOrder(VARIABLE_BOOT_ORDER, ReadDefaultOrder(u"DefaultBootOrder", DefaultBootOrderGuid));
  SetDefaultOrder(VARIABLE_DRIVER_ORDER, ReadDefaultOrder(u"DefaultDriverOrder", DefaultDriverOrderGuid));
  SetDefaultOrder(VARIABLE_LEGACY_DEV_ORDER,
                  MatchLegacyDefaultOrder(GetVariableAlloc(u"DefaultLegacyDevOrder", DefaultLegacyDevOrderGuid)));
  AfterLoadDefaultOrdersHook();
  return status;
}

void RememberEntryLanguage() { entryLanguage = ReadVariableByIndex(VARIABLE_LANGUAGE); }

EFI_STATUS RestoreEntryLanguage() {
  return entryLanguage.empty() ? EFI_SUCCESS : WriteVariableByIndex(VARIABLE_LANGUAGE, entryLanguage);
}

EFI_STATUS PrepareSetupData() {
  if (const EFI_STATUS status = ParseHiiDatabase(); IsError(status)) return status;
  CallAllControlCallbacks(EFI_BROWSER_ACTION_FORM_OPEN);
  if (const EFI_STATUS status = LoadDefaultOrders(); IsError(status)) return status;
  if (const EFI_STATUS status = LoadVariableCache(&Settings().standardDefaults); IsError(status)) return status;
  CallAllControlCallbacks(EFI_BROWSER_ACTION_RETRIEVE);
  const EFI_STATUS status = CompletePasswordRecord();
  FreeStoreCopy();
  return status;
}
