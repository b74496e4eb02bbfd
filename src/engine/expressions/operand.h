// The values that expressions work on, and the operators that both evaluators share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/hii_database.h"
#include "platform/uefi/ifr.h"

struct Operand {
  uint8_t type = EFI_IFR_TYPE_OTHER;
  uint64_t number = 0;  // a STRING's id
  // A computed STRING carries its text and has no id. HII strings cannot be deleted, and conditions are evaluated at
  // every redraw, so giving each one an id would use up the ids of another driver's package.
  std::optional<std::u16string> text;

  static Operand Number(uint64_t number) { return {EFI_IFR_TYPE_NUM_SIZE_64, number}; }
  static Operand Boolean(bool value) { return {EFI_IFR_TYPE_BOOLEAN, value}; }
  static Operand Text(std::u16string text) { return {EFI_IFR_TYPE_STRING, 0, std::move(text)}; }
  // Of a UINT8, UINT16, UINT32 or UINT64 opcode.
  static std::optional<Operand> Constant(const IfrOp* op);

  bool IsNumber() const { return type <= EFI_IFR_TYPE_NUM_SIZE_64; }
  // A number, boolean, time or date.
  bool IsScalar() const { return type <= EFI_IFR_TYPE_DATE; }
  bool IsBoolean() const { return type == EFI_IFR_TYPE_BOOLEAN; }
  bool IsString() const { return type == EFI_IFR_TYPE_STRING; }

  // Nothing when a STRING's id is not in the package.
  std::optional<std::u16string> TextIn(EFI_HII_HANDLE handle) const;
  // A computed text becomes a new string of the package.
  EFI_HII_VALUE ToHiiValue(EFI_HII_HANDLE handle) const;
};

// Popping too much gives undefined operands and is remembered, so an operator takes all it needs and checks nothing.
class OperandStack {
 public:
  // EFI_OUT_OF_RESOURCES beyond a depth and a text length that no real expression comes near.
  EFI_STATUS Push(Operand operand);
  Operand Pop();

  bool Empty() const { return operands_.empty(); }
  bool Underflowed() const { return underflowed_; }

 private:
  std::vector<Operand> operands_;
  bool underflowed_ = false;
};

// Negative, zero or positive; nothing when the two cannot be compared.
std::optional<int> CompareHiiValues(const Operand& left, const Operand& right, EFI_HII_HANDLE handle);

// EQUAL to LESS_EQUAL.
bool IsComparisonOperator(uint8_t opCode);
std::optional<bool> ApplyComparison(uint8_t opCode, const Operand& left, const Operand& right, EFI_HII_HANDLE handle);

// BITWISE_AND, BITWISE_OR and SHIFT_LEFT to MODULO.
bool IsArithmeticOperator(uint8_t opCode);
// Nothing for a zero divisor.
std::optional<uint64_t> ApplyArithmetic(uint8_t opCode, uint64_t left, uint64_t right);

// The bytes that a number, boolean, time, date or string id takes; 0 for the other types.
size_t GetIfrTypeWidth(uint8_t type);
