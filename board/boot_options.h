// The boot options that the board itself keeps: one for each file system, as a new machine has no others.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace board {

// Adds an option, last in the order, for each file system that no option leads to, and removes the board's own options
// whose drives are gone.
void UpdateDriveBootOptions();

// The numbers of the global variables named `prefix` and four hexadecimal digits.
std::vector<uint16_t> OptionNumbers(std::u16string_view prefix);
// Deletes the option's variable and takes it out of "BootOrder".
void RemoveBootOption(uint16_t number);

}  // namespace board
