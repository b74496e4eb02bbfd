#include "engine/expressions/string_operators.h"

#include <algorithm>

#include "engine/hii/hii_protocols.h"
#include "engine/support/print.h"

namespace {

constexpr uint64_t NOT_FOUND_INDEX = ~uint64_t{0};

enum NumberFormat : uint8_t { FORMAT_UNSIGNED, FORMAT_SIGNED, FORMAT_LOWER_HEX, FORMAT_UPPER_HEX };
enum FindFormat : uint8_t { FIND_CASE_SENSITIVE, FIND_CASE_INSENSITIVE };
constexpr uint8_t SPAN_FIRST_MATCHING = 0;

void UpperCase(std::u16string& text) {
  for (char16_t& character : text) {
    if (character >= u'a' && character <= u'z') character -= u'a' - u'A';
  }
}

// Takes an operator's operands off the stack. The first one that does not fit decides the status.
class Operands {
 public:
  Operands(OperandStack& stack, EFI_HII_HANDLE handle) : stack_(stack), handle_(handle) {}

  Operand Any() { return stack_.Pop(); }
  uint64_t Number() {
    const Operand operand = Any();
    if (!operand.IsNumber()) Fail(EFI_UNSUPPORTED);
    return operand.number;
  }
  std::u16string Text() { return TextOf(Any()); }
  std::u16string TextOf(const Operand& operand) {
    auto text = operand.IsString() ? operand.TextIn(handle_) : std::nullopt;
    if (!text) Fail(operand.IsString() ? EFI_NOT_FOUND : EFI_UNSUPPORTED);
    return std::move(text).value_or(u"");
  }

  Operand Fail(EFI_STATUS status) {
    if (!Failed()) status_ = status;
    return {};
  }
  bool Failed() const { return IsError(status_); }
  EFI_STATUS Status() const { return status_; }

 private:
  OperandStack& stack_;
  EFI_HII_HANDLE handle_;
  EFI_STATUS status_ = EFI_SUCCESS;
};

Operand IfrToString(Operands& operands, uint8_t format) {
  Operand value = operands.Any();
  if (value.IsString()) return value;
  if (value.IsBoolean()) return Operand::Text(value.number ? u"True" : u"False");
  if (!value.IsNumber() || format > FORMAT_UPPER_HEX) return operands.Fail(EFI_UNSUPPORTED);
  const char16_t* conversion = format == FORMAT_UPPER_HEX ? u"%lX" : format == FORMAT_LOWER_HEX ? u"%lx" : u"%ld";
  return Operand::Text(Format(conversion, value.number));
}

// Only hexadecimal text converts: "0x1F" is 31, and "31" is 0.
Operand IfrToUint(Operands& operands) {
  const Operand value = operands.Any();
  if (value.IsScalar()) return Operand::Number(value.number);
  std::u16string text = operands.TextOf(value);
  UpperCase(text);
  const size_t prefix = text.find(u"0X");
  if (prefix == text.npos) return Operand::Number(0);

  constexpr std::u16string_view HEX_DIGITS = u"0123456789ABCDEF";
  std::u16string_view digits = std::u16string_view(text).substr(prefix + 2);
  digits = digits.substr(0, digits.find_first_not_of(HEX_DIGITS));
  if (digits.size() > 2 * sizeof(uint64_t)) return operands.Fail(EFI_BUFFER_TOO_SMALL);
  uint64_t number = 0;
  for (const char16_t digit : digits) number = number << 4 | HEX_DIGITS.find(digit);
  return Operand::Number(number);
}

Operand IfrCatenate(Operands& operands) {
  const std::u16string right = operands.Text();
  return Operand::Text(operands.Text() + right);
}

Operand IfrChangeCase(Operands& operands, uint8_t opCode) {
  auto* collation = LocateUnicodeCollation();
  if (!collation) return operands.Fail(EFI_NOT_FOUND);
  std::u16string text = operands.Text();
  (opCode == EFI_IFR_TO_LOWER_OP ? collation->StrLwr : collation->StrUpr)(collation, text.data());
  return Operand::Text(std::move(text));
}

Operand IfrMatch(Operands& operands) {
  auto* collation = LocateUnicodeCollation();
  if (!collation) return operands.Fail(EFI_NOT_FOUND);
  std::u16string text = operands.Text();
  std::u16string pattern = operands.Text();
  return Operand::Boolean(!operands.Failed() && collation->MetaiMatch(collation, text.data(), pattern.data()));
}

Operand IfrFind(Operands& operands, uint8_t format) {
  if (format > FIND_CASE_INSENSITIVE) return operands.Fail(EFI_UNSUPPORTED);
  const uint64_t start = operands.Number();
  std::u16string sought = operands.Text();
  std::u16string text = operands.Text();
  if (format == FIND_CASE_INSENSITIVE) {
    UpperCase(sought);
    UpperCase(text);
  }
  static_assert(std::u16string::npos == NOT_FOUND_INDEX);
  return Operand::Number(start < text.size() ? text.find(sought, start) : NOT_FOUND_INDEX);
}

Operand IfrMid(Operands& operands) {
  const uint64_t length = operands.Number();
  const uint64_t base = operands.Number();
  const std::u16string text = operands.Text();
  return Operand::Text(base < text.size() ? text.substr(base, length) : u"");
}

Operand IfrToken(Operands& operands) {
  uint64_t index = operands.Number();
  const std::u16string delimiter = operands.Text();
  const std::u16string text = operands.Text();
  if (delimiter.empty()) return Operand::Text(index == 0 ? text : u"");
  size_t start = 0;
  for (; index > 0; --index) {
    const size_t found = text.find(delimiter, start);
    if (found == text.npos) return Operand::Text(u"");
    start = found + delimiter.size();
  }
  return Operand::Text(text.substr(start, text.find(delimiter, start) - start));
}

// The character set is a list of inclusive ranges, each a low and a high character.
Operand IfrSpan(Operands& operands, uint8_t flags) {
  const uint64_t start = operands.Number();
  const std::u16string ranges = operands.Text();
  const std::u16string text = operands.Text();
  if (start >= text.size()) return operands.Fail(EFI_UNSUPPORTED);
  const auto endsSpan = [&](char16_t character) {
    bool inside = false;
    for (size_t i = 0; i + 1 < ranges.size(); i += 2) inside |= character >= ranges[i] && character <= ranges[i + 1];
    return inside == (flags == SPAN_FIRST_MATCHING);
  };
  return Operand::Number(std::find_if(text.begin() + start, text.end(), endsSpan) - text.begin());
}

std::optional<Operand> Apply(const IfrOp* op, Operands& operands) {
  const auto format = [op] { return IfrAs<EFI_IFR_TO_STRING>(op)->Format; };
  switch (op->OpCode) {
    case EFI_IFR_TO_STRING_OP: return IfrToString(operands, format());
    case EFI_IFR_TO_UINT_OP: return IfrToUint(operands);
    case EFI_IFR_CATENATE_OP: return IfrCatenate(operands);
    case EFI_IFR_TO_LOWER_OP:
    case EFI_IFR_TO_UPPER_OP: return IfrChangeCase(operands, op->OpCode);
    case EFI_IFR_MATCH_OP: return IfrMatch(operands);
    case EFI_IFR_FIND_OP: return IfrFind(operands, format());
    case EFI_IFR_MID_OP: return IfrMid(operands);
    case EFI_IFR_TOKEN_OP: return IfrToken(operands);
    case EFI_IFR_SPAN_OP: return IfrSpan(operands, format());
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<EFI_STATUS> ApplyStringOperator(const IfrOp* op, OperandStack& stack, EFI_HII_HANDLE handle) {
  Operands operands(stack, handle);
  std::optional<Operand> result = Apply(op, operands);
  if (!result) return std::nullopt;
  return operands.Failed() ? operands.Status() : stack.Push(std::move(*result));
}
