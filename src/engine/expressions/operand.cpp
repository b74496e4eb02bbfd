#include "engine/expressions/operand.h"

#include "engine/hii/hii_strings.h"

namespace {

constexpr size_t MAX_STACK_DEPTH = 1024;
constexpr size_t MAX_TEXT_LENGTH = 2048;

int Sign(int64_t difference) { return (difference > 0) - (difference < 0); }

std::optional<int> CompareStrings(const Operand& left, const Operand& right, EFI_HII_HANDLE handle) {
  if (!left.IsString() || !right.IsString()) return std::nullopt;
  if ((!left.text && left.number == 0) || (!right.text && right.number == 0)) return std::nullopt;
  if (!left.text && !right.text && left.number == right.number) return 0;
  const auto leftText = left.TextIn(handle);
  const auto rightText = right.TextIn(handle);
  if (!leftText || !rightText) return std::nullopt;
  return Sign(leftText->compare(*rightText));
}

}  // namespace

std::optional<Operand> Operand::Constant(const IfrOp* op) {
  if (op->OpCode < EFI_IFR_UINT8_OP || op->OpCode > EFI_IFR_UINT64_OP) return std::nullopt;
  const uint8_t type = op->OpCode - EFI_IFR_UINT8_OP;
  return Operand{type, IfrNumber(IfrTail<IfrOp>(op), 0, GetIfrTypeWidth(type))};
}

std::optional<std::u16string> Operand::TextIn(EFI_HII_HANDLE handle) const {
  if (text) return text;
  if (number == INVALID_STRING_ID) return std::nullopt;
  return FindHiiString(handle, number);
}

EFI_HII_VALUE Operand::ToHiiValue(EFI_HII_HANDLE handle) const {
  EFI_HII_VALUE value = {type, {}};
  value.Value.u64 = text ? AddStringAllLanguages(handle, *text) : number;
  return value;
}

EFI_STATUS OperandStack::Push(Operand operand) {
  if (operands_.size() == MAX_STACK_DEPTH || (operand.text && operand.text->size() > MAX_TEXT_LENGTH)) {
    return EFI_OUT_OF_RESOURCES;
  }
  operands_.push_back(std::move(operand));
  return EFI_SUCCESS;
}

Operand OperandStack::Pop() {
  if (operands_.empty()) {
    underflowed_ = true;
    return {};
  }
  Operand top = std::move(operands_.back());
  operands_.pop_back();
  return top;
}

std::optional<int> CompareHiiValues(const Operand& left, const Operand& right, EFI_HII_HANDLE handle) {
  if (!left.IsScalar() || !right.IsScalar()) return CompareStrings(left, right, handle);
  // By the wrapped difference, so ONES, the "not found" of FIND, is less than any small number.
  return Sign(static_cast<int64_t>(left.number - right.number));
}

bool IsComparisonOperator(uint8_t opCode) { return opCode >= EFI_IFR_EQUAL_OP && opCode <= EFI_IFR_LESS_EQUAL_OP; }

std::optional<bool> ApplyComparison(uint8_t opCode, const Operand& left, const Operand& right, EFI_HII_HANDLE handle) {
  if (right.type == EFI_IFR_TYPE_TIME || right.type == EFI_IFR_TYPE_DATE) return std::nullopt;
  const std::optional<int> order = CompareHiiValues(left, right, handle);
  if (!order) return std::nullopt;
  switch (opCode) {
    case EFI_IFR_EQUAL_OP: return *order == 0;
    case EFI_IFR_NOT_EQUAL_OP: return *order != 0;
    case EFI_IFR_GREATER_THAN_OP: return *order > 0;
    case EFI_IFR_GREATER_EQUAL_OP: return *order >= 0;
    case EFI_IFR_LESS_THAN_OP: return *order < 0;
    default: return *order <= 0;
  }
}

bool IsArithmeticOperator(uint8_t opCode) {
  return opCode >= EFI_IFR_BITWISE_AND_OP && opCode <= EFI_IFR_MODULO_OP && opCode != EFI_IFR_BITWISE_NOT_OP;
}

std::optional<uint64_t> ApplyArithmetic(uint8_t opCode, uint64_t left, uint64_t right) {
  const auto factor = static_cast<uint32_t>(right);
  switch (opCode) {
    case EFI_IFR_BITWISE_AND_OP: return left & right;
    case EFI_IFR_BITWISE_OR_OP: return left | right;
    case EFI_IFR_SHIFT_LEFT_OP: return left << (right % 64);
    case EFI_IFR_SHIFT_RIGHT_OP: return left >> (right % 64);
    case EFI_IFR_ADD_OP: return left + right;
    case EFI_IFR_SUBTRACT_OP: return left - right;
    case EFI_IFR_MULTIPLY_OP: return left * factor;
    default:
      if (factor == 0) return std::nullopt;
      return opCode == EFI_IFR_DIVIDE_OP ? left / factor : left % factor;
  }
}

size_t GetIfrTypeWidth(uint8_t type) {
  if (type <= EFI_IFR_TYPE_NUM_SIZE_64) return size_t{1} << type;
  switch (type) {
    case EFI_IFR_TYPE_BOOLEAN: return sizeof(BOOLEAN);
    case EFI_IFR_TYPE_TIME: return sizeof(EFI_HII_TIME);
    case EFI_IFR_TYPE_DATE: return sizeof(EFI_HII_DATE);
    case EFI_IFR_TYPE_STRING: return sizeof(EFI_STRING_ID);
    default: return 0;
  }
}
