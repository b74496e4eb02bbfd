#include "engine/forms/question_options.h"

#include "engine/forms/conditions.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"
#include "strings/engine.h"

namespace {

// An option whose type is not a number counts as a byte.
OrderedListElement OptionElement(const EFI_IFR_ONE_OF_OPTION& option) {
  if (option.Type > EFI_IFR_TYPE_NUM_SIZE_64) return {};
  return {option.Type, static_cast<uint8_t>(1 << option.Type)};
}

std::vector<const EFI_IFR_ONE_OF_OPTION*> VisibleOptions(const QuestionRecord& question) {
  std::vector<const EFI_IFR_ONE_OF_OPTION*> options;
  const IfrOp* suppressIf = nullptr;  // the outermost one that is open
  const IfrOp* suppressEnd = nullptr;
  for (const IfrOp* op : IfrScope(question.opcode)) {
    if (op->OpCode == EFI_IFR_SUPPRESS_IF_OP && !suppressIf) {
      suppressIf = op;
      suppressEnd = IfrScopeEnd(op);
    }
    const auto* option = op->OpCode == EFI_IFR_ONE_OF_OPTION_OP ? IfrAs<EFI_IFR_ONE_OF_OPTION>(op) : nullptr;
    if (option && !(suppressIf && EvaluateConditionAt(question, suppressIf, op) == COND_SUPPRESS)) {
      options.push_back(option);
    }
    if (op == suppressEnd) suppressIf = nullptr;
  }
  return options;
}

}  // namespace

size_t GetQuestionStorageWidth(const QuestionRecord& question) {
  const bool isList = question.opcode && question.opcode->OpCode == EFI_IFR_ORDERED_LIST_OP;
  const auto* list = isList ? IfrAs<EFI_IFR_ORDERED_LIST>(question.opcode) : nullptr;
  return list ? list->MaxContainers * GetOrderedListElementSize(question).width : GetQuestionWidth(question.opcode);
}

QuestionOptions GetQuestionOptions(const QuestionRecord& question) {
  QuestionOptions result;
  if (!question.opcode) return result;
  if (question.opcode->OpCode == EFI_IFR_CHECKBOX_OP) {
    result.hiiHandle = SetupHiiHandle;
    result.options = {{STR_DISABLED, 0}, {STR_ENABLED, 1}};
  } else {
    result.hiiHandle = question.hiiHandle;
    for (const EFI_IFR_ONE_OF_OPTION* option : VisibleOptions(question)) {
      const auto value = IfrTail<EFI_IFR_ONE_OF_OPTION>(&option->Header);
      result.options.push_back({option->Option, IfrNumber(value, 0, OptionElement(*option).width)});
    }
  }
  const auto* header = IfrAs<EFI_IFR_QUESTION>(question.opcode);
  result.callsBack = header && (header->QuestionFlags & EFI_IFR_FLAG_CALLBACK);
  if (result.callsBack) result.questionId = header->QuestionId;
  return result;
}

OrderedListElement GetOrderedListElementSize(const QuestionRecord& question) {
  const auto options = VisibleOptions(question);
  return options.empty() ? OrderedListElement{} : OptionElement(*options.front());
}
