// Finds the numbered variables of the boot manager in NVRAM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uefi/base.h"

struct OptionVariable {
  std::u16string name;
  uint16_t number;
};

// Global variables only, in NVRAM's order. Names match in either case.
struct OptionVariables {
  std::vector<OptionVariable> boot;
  std::vector<OptionVariable> driver;
  std::vector<OptionVariable> keys;
  bool complete = false;  // false when the enumeration broke off
};

// EFI_NOT_FOUND without a Unicode collation protocol.
EFI_STATUS ListOptionVariables(OptionVariables& variables);

OptionVariable BootOptionVariable(uint16_t number);
OptionVariable DriverOptionVariable(uint16_t number);
