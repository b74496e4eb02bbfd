#include "platform/uefi/ifr.h"

namespace {

// The fixed part that readers of an opcode rely on. Optional and variable parts go through IfrAs and IfrTail.
size_t MinimumLength(uint8_t opCode) {
  switch (opCode) {
    case EFI_IFR_FORM_SET_OP: return sizeof(EFI_IFR_FORM_SET);
    case EFI_IFR_FORM_OP: return sizeof(EFI_IFR_FORM);
    case EFI_IFR_FORM_MAP_OP: return sizeof(EFI_IFR_FORM_MAP);
    case EFI_IFR_SUBTITLE_OP: return sizeof(EFI_IFR_STATEMENT);
    case EFI_IFR_TEXT_OP: return sizeof(EFI_IFR_TEXT);
    case EFI_IFR_RESET_BUTTON_OP: return sizeof(EFI_IFR_RESET_BUTTON);
    case EFI_IFR_ACTION_OP:
    case EFI_IFR_REF_OP: return sizeof(EFI_IFR_QUESTION);
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP: return sizeof(EFI_IFR_NUMERIC);
    case EFI_IFR_CHECKBOX_OP: return sizeof(EFI_IFR_CHECKBOX);
    case EFI_IFR_DATE_OP:
    case EFI_IFR_TIME_OP: return sizeof(EFI_IFR_DATE);
    case EFI_IFR_PASSWORD_OP: return sizeof(EFI_IFR_PASSWORD);
    case EFI_IFR_STRING_OP: return sizeof(EFI_IFR_STRING);
    case EFI_IFR_ORDERED_LIST_OP: return sizeof(EFI_IFR_ORDERED_LIST);
    case EFI_IFR_ONE_OF_OPTION_OP: return sizeof(EFI_IFR_ONE_OF_OPTION);
    case EFI_IFR_DEFAULT_OP: return sizeof(EFI_IFR_DEFAULT);
    case EFI_IFR_VARSTORE_OP: return sizeof(EFI_IFR_VARSTORE);
    case EFI_IFR_VARSTORE_EFI_OP:
    case EFI_IFR_VARSTORE_NAME_VALUE_OP: return sizeof(EFI_IFR_VARSTORE_NAME_VALUE);
    case EFI_IFR_VARSTORE_DEVICE_OP: return sizeof(EFI_IFR_VARSTORE_DEVICE);
    case EFI_IFR_INCONSISTENT_IF_OP:
    case EFI_IFR_NO_SUBMIT_IF_OP: return sizeof(EFI_IFR_INCONSISTENT_IF);
    case EFI_IFR_RULE_OP:
    case EFI_IFR_RULE_REF_OP: return sizeof(EFI_IFR_RULE);
    case EFI_IFR_REFRESH_OP: return sizeof(EFI_IFR_REFRESH);
    case EFI_IFR_REFRESH_ID_OP: return sizeof(EFI_IFR_REFRESH_ID);
    case EFI_IFR_GUID_OP: return sizeof(EFI_IFR_GUID);
    case EFI_IFR_QUESTION_REF1_OP: return sizeof(EFI_IFR_QUESTION_REF1);
    case EFI_IFR_EQ_ID_VAL_OP: return sizeof(EFI_IFR_EQ_ID_VAL);
    case EFI_IFR_EQ_ID_ID_OP: return sizeof(EFI_IFR_EQ_ID_ID);
    case EFI_IFR_EQ_ID_VAL_LIST_OP: return sizeof(EFI_IFR_EQ_ID_VAL_LIST);
    case EFI_IFR_STRING_REF1_OP: return sizeof(EFI_IFR_STRING_REF1);
    case EFI_IFR_GET_OP:
    case EFI_IFR_SET_OP: return sizeof(EFI_IFR_GET);
    case EFI_IFR_TO_STRING_OP:
    case EFI_IFR_FIND_OP:
    case EFI_IFR_SPAN_OP: return sizeof(EFI_IFR_TO_STRING);
    default: return sizeof(IfrOp);
  }
}

}  // namespace

bool IsWellFormedIfr(std::span<const uint8_t> bytes) {
  size_t depth = 0;
  while (!bytes.empty()) {
    if (bytes.size() < sizeof(IfrOp)) return false;
    const auto* op = reinterpret_cast<const IfrOp*>(bytes.data());
    if (op->Length < MinimumLength(op->OpCode) || op->Length > bytes.size()) return false;
    if (op->OpCode == EFI_IFR_END_OP) {
      if (depth == 0 || op->Scope) return false;
      --depth;
    }
    depth += op->Scope;
    bytes = bytes.subspan(op->Length);
  }
  return depth == 0;
}

bool IsIfrQuestion(uint8_t opCode) {
  switch (opCode) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_CHECKBOX_OP:
    case EFI_IFR_NUMERIC_OP:
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_ACTION_OP:
    case EFI_IFR_REF_OP:
    case EFI_IFR_DATE_OP:
    case EFI_IFR_TIME_OP:
    case EFI_IFR_STRING_OP:
    case EFI_IFR_ORDERED_LIST_OP: return true;
    default: return false;
  }
}

bool IsIfrCondition(uint8_t opCode) {
  return opCode == EFI_IFR_SUPPRESS_IF_OP || opCode == EFI_IFR_GRAY_OUT_IF_OP || opCode == EFI_IFR_DISABLE_IF_OP ||
         opCode == EFI_IFR_INCONSISTENT_IF_OP || opCode == EFI_IFR_NO_SUBMIT_IF_OP;
}

uint64_t IfrNumber(std::span<const uint8_t> bytes, size_t offset, size_t width) {
  uint64_t number = 0;
  for (size_t i = 0; i < width && i < sizeof(number) && offset + i < bytes.size(); ++i) {
    number |= uint64_t{bytes[offset + i]} << (8 * i);
  }
  return number;
}

const IfrOp* IfrScopeEnd(const IfrOp* op) {
  size_t depth = op->Scope;
  while (depth != 0 && (op = IfrNext(op))) {
    if (op->OpCode == EFI_IFR_END_OP) {
      --depth;
    } else {
      depth += op->Scope;
    }
  }
  return op;
}

const IfrOp* IfrSkip(const IfrOp* op) {
  const IfrOp* last = IfrScopeEnd(op);
  return last ? IfrNext(last) : nullptr;
}

const IfrOp* FindInIfrScope(const IfrOp* scope, uint8_t opCode) {
  for (const IfrOp* op : IfrScope(scope)) {
    if (op->OpCode == opCode) return op;
  }
  return nullptr;
}
