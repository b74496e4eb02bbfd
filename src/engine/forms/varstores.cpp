#include "engine/forms/varstores.h"

#include <algorithm>

#include "engine/forms/parse_limit.h"
#include "engine/forms/question_scope.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_store.h"
#include "platform/uefi/runtime_services.h"

namespace {

constexpr size_t VARIABLE_LIMIT = 300;
// Lower indexes mean something by their number alone, such as being stored in NVRAM.
constexpr size_t FIRST_FREE_VARIABLE_INDEX = 55;
constexpr uint32_t UNSTORED_FLAGS = VARIABLE_FLAG_CACHE_ONLY | VARIABLE_FLAG_NEVER_WRITTEN;

uint32_t AddVariableRecord(VariableRecord record) {
  auto& variables = CurrentTables().variables;
  while (variables.size() < FIRST_FREE_VARIABLE_INDEX) variables.push_back({.flags = UNSTORED_FLAGS});
  variables.push_back(std::move(record));
  if (variables.size() >= VARIABLE_LIMIT) ReportParseLimit(u"Reached OVM Maximum supported variables");
  return variables.size() - 1;
}

std::u16string WidenName(ByteSpan name) { return {name.begin(), std::ranges::find(name, 0)}; }

VariableRecord DescribeVarStore(const IfrOp* op) {
  if (op->OpCode == EFI_IFR_VARSTORE_OP) {
    const auto& buffer = *IfrAs<EFI_IFR_VARSTORE>(op);
    return {.guid = buffer.Guid,
            .name = WidenName(IfrTail<EFI_IFR_VARSTORE>(op)),
            .varStoreId = buffer.VarStoreId,
            .size = buffer.Size};
  }
  const auto& common = *IfrAs<EFI_IFR_VARSTORE_NAME_VALUE>(op);
  VariableRecord record = {.guid = common.Guid, .varStoreId = common.VarStoreId, .flags = VARIABLE_FLAG_NAME_VALUE};
  if (op->OpCode == EFI_IFR_VARSTORE_NAME_VALUE_OP) return record;
  record.flags = VARIABLE_FLAG_NVRAM;
  record.attributes = IfrNumber(IfrTail<EFI_IFR_VARSTORE_NAME_VALUE>(op), 0, sizeof(record.attributes));
  record.name = WidenName(IfrTail<EFI_IFR_VARSTORE_EFI>(op));
  if (const auto* efi = IfrAs<EFI_IFR_VARSTORE_EFI>(op)) record.size = efi->Size;
  return record;
}

// Two devices of one kind declare the same buffer varstore, and each must keep a variable of its own.
bool CanStandFor(uint32_t index, const VariableRecord& declared) {
  const VariableRecord& variable = *GetVariableRecord(index);
  if (variable.guid != declared.guid || variable.name != declared.name) return false;
  if (variable.HasFlag(VARIABLE_FLAG_NAME_VALUE) != declared.HasFlag(VARIABLE_FLAG_NAME_VALUE)) return false;
  return variable.hiiHandle == declared.hiiHandle || index == VARIABLE_SETUP || IsNvramVariable(index) ||
         (!variable.hiiHandle && variable.size == declared.size);
}

uint32_t FindOrAddVariable(const VariableRecord& declared) {
  for (uint32_t i = 0; VariableRecord* variable = GetVariableRecord(i); ++i) {
    if (!CanStandFor(i, declared)) continue;
    variable->hiiHandle = declared.hiiHandle;
    variable->flags = declared.flags;
    variable->varStoreId = declared.varStoreId;
    variable->size = declared.size;
    return i;
  }
  return AddVariableRecord(declared);
}

// Everything finds a value by its question's opcode, so a value that the parser moves is moved there. The opcode lies
// in the engine's own copy of the package.
void SetStorageOffset(const IfrOp* question, uint16_t offset) {
  const_cast<EFI_IFR_QUESTION*>(IfrAs<EFI_IFR_QUESTION>(question))->VarStoreInfo = offset;
}

}  // namespace

VarStoreMap::VarStoreMap(FormSetRecord& formSet) : formSet_(formSet), earlierSlots_(formSet.unstoredValues.size()) {
  std::ranges::sort(formSet.unstoredValues, {}, &UnstoredValue::questionId);
}

bool VarStoreMap::IsVarStore(const IfrOp* op) {
  return op->OpCode == EFI_IFR_VARSTORE_OP || op->OpCode == EFI_IFR_VARSTORE_NAME_VALUE_OP ||
         op->OpCode == EFI_IFR_VARSTORE_EFI_OP;
}

void VarStoreMap::AddVarStore(const IfrOp* op) {
  VarStore store = {.pattern = DescribeVarStore(op)};
  store.id = store.pattern.varStoreId;
  store.pattern.hiiHandle = formSet_.handle;
  // The old form of VARSTORE_EFI has no name either, and leaves that to its questions.
  if (op->OpCode == EFI_IFR_VARSTORE_OP || !store.pattern.name.empty()) {
    store.variableIndex = FindOrAddVariable(store.pattern);
  }
  varStores_.push_back(std::move(store));
}

void VarStoreMap::BindQuestion(QuestionRecord& question) {
  const size_t width = GetDeclaredValueWidth(question.opcode);
  if (const auto index = GetQuestionVariableIndex(question.opcode, width)) {
    question.variableIndex = *index;
  } else if (width != 0) {
    KeepApart(question, width);
  }
}

void VarStoreMap::KeepApartIfUnstored(QuestionRecord& question) {
  if (!question.opcode || !IsIfrQuestion(question.opcode->OpCode)) return;
  const auto& header = *IfrAs<EFI_IFR_QUESTION>(question.opcode);
  const size_t width = GetDeclaredValueWidth(question.opcode);
  if (width != 0 && header.VarStoreInfo == NO_STORAGE_OFFSET) KeepApart(question, width);
}

std::optional<uint32_t> VarStoreMap::GetQuestionVariableIndex(const IfrOp* op, size_t width) {
  const auto& question = *IfrAs<EFI_IFR_QUESTION>(op);
  const uint16_t id = question.VarStoreId;
  const auto store = std::ranges::find(varStores_, id, &VarStore::id);
  if (id == 0 || store == varStores_.end()) return std::nullopt;
  if (!store->variableIndex) return width == 0 ? std::nullopt : FindOrAddNamedValue(store->pattern, op, width);

  // Writing outside the varstore would grow it, and its driver would then refuse all of it.
  const size_t limit = store->pattern.size != 0 ? store->pattern.size : NO_STORAGE_OFFSET;
  if (width != 0 && question.VarStoreInfo + width > limit) return std::nullopt;
  return store->variableIndex;
}

std::optional<uint32_t> VarStoreMap::FindOrAddNamedValue(const VariableRecord& pattern, const IfrOp* op, size_t width) {
  const uint16_t nameId = IfrAs<EFI_IFR_QUESTION>(op)->VarStoreInfo;
  if (nameId == INVALID_STRING_ID || width > UINT16_MAX) return std::nullopt;
  VariableRecord value = pattern;
  value.name = GetHiiString(formSet_.handle, nameId);
  if (value.name.empty()) return std::nullopt;
  value.size = width;
  value.storageInfo = nameId;
  SetStorageOffset(op, 0);
  return FindOrAddVariable(value);
}

void VarStoreMap::KeepApart(QuestionRecord& question, size_t width) {
  if (!formSet_.unstoredVariable) formSet_.unstoredVariable = AddVariableRecord({.flags = UNSTORED_FLAGS});
  question.variableIndex = *formSet_.unstoredVariable;

  const auto earlier = std::span(formSet_.unstoredValues).first(earlierSlots_);
  for (auto slot = std::ranges::lower_bound(earlier, question.questionId, {}, &UnstoredValue::questionId);
       slot != earlier.end() && slot->questionId == question.questionId; ++slot) {
    if (slot->width == width) return SetStorageOffset(question.opcode, slot->offset);
  }
  uint16_t& used = GetVariableRecord(question.variableIndex)->size;
  if (used + width >= NO_STORAGE_OFFSET) return SetStorageOffset(question.opcode, NO_STORAGE_OFFSET);
  formSet_.unstoredValues.push_back({question.questionId, used, static_cast<uint16_t>(width)});
  SetStorageOffset(question.opcode, used);
  used += width;
}

void EnsureSetupVariable(const EFI_GUID& formSetGuid) {
  if (FindVariableIndex(u"Setup", formSetGuid) || FindVariableIndex(u"setup", formSetGuid)) return;
  constexpr uint32_t ATTRIBUTES =
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
  AddVariableRecord({.guid = formSetGuid, .name = u"Setup", .attributes = ATTRIBUTES});
}
