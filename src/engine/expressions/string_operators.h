// The IFR operators that take or make strings.
#pragma once

#include "engine/expressions/operand.h"

// Pops the operator's operands and pushes its result. Nothing when `op` is not one of these operators.
std::optional<EFI_STATUS> ApplyStringOperator(const IfrOp* op, OperandStack& stack, EFI_HII_HANDLE handle);
