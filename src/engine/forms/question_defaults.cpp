#include "engine/forms/question_defaults.h"

#include "engine/expressions/expression.h"
#include "engine/forms/question_scope.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"

namespace {

// Loading this store also renews the standard defaults that come from expressions.
constexpr uint16_t RENEWING_STORE_ID = EFI_HII_DEFAULT_CLASS_MANUFACTURING;

const IfrOp* FindDefaultExpression(const IfrOp* question) {
  for (const IfrOp* op : IfrScope(question)) {
    if (op->OpCode != EFI_IFR_DEFAULT_OP) continue;
    if (const IfrOp* value = FindInIfrScope(op, EFI_IFR_VALUE_OP)) return value;
  }
  return nullptr;
}

}  // namespace

std::vector<uint8_t> EvaluateDefaultExpression(const QuestionRecord& question) {
  const ExpressionResult result = EvaluateExpression(question, FindDefaultExpression(question.opcode));
  if (IsError(result.status)) return {};
  return ConvertIfrDefaultValue(question, result.value.Type, result.value.Value.bytes);
}

EFI_STATUS SetPageDefaultsById(const QuestionRecord& resetButton, uint16_t storeId) {
  const PageRecord* page = GetPageByIndex(resetButton.pageIndex);
  if (!page || !page->IsLive()) return EFI_UNSUPPORTED;

  EFI_STATUS status = EFI_SUCCESS;
  for (const QuestionRecord* question : page->questions) {
    const uint16_t offset = GetQuestionVarOffset(*question);
    const auto write = [&](ByteSpan value) {
      if (!value.empty()) status = WriteVariablePart(question->variableIndex, offset, value.size(), value.data());
    };
    for (const QuestionDefault& entry : question->defaults) {
      if (entry.storeId == storeId) write(entry.value);
    }
    if (!question->HasFlag(QUESTION_FLAG_DEFAULT_EXPRESSION)) continue;
    const std::vector<uint8_t> value = EvaluateDefaultExpression(*question);
    write(value);
    if (storeId == RENEWING_STORE_ID)
      WriteCacheRange(Settings().standardDefaults, question->variableIndex, offset, value);
  }
  return status;
}

EFI_STATUS LoadConfigDefaults(ValueArray& values, DefaultsKind kind) {
  const EFI_STATUS status = ReadStoreCopy(values);
  if (IsError(status)) return status;
  ForEachLiveQuestion([&](const QuestionRecord& question) {
    if (question.width == 0 || question.variableIndex >= GetVariableCount() ||
        IsNvramVariable(question.variableIndex)) {
      return;
    }
    WriteCacheRange(values, question.variableIndex, GetQuestionVarOffset(question),
                    kind == DefaultsKind::Manufacturing ? question.manufacturingDefault : question.standardDefault);
  });
  return EFI_SUCCESS;
}
