// Deleting options in setup, and the save that writes every cached variable with the orders and the options' active
// bits. The rules for moving an entry within an order are declared in post/layer_functions.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/uefi/base.h"

// Each takes the option out of its list and cached order and says so in a message box. Its variable goes at the next
// save. Legacy options cannot be deleted.
void DeleteBootOption(uint16_t number);
void DeleteDriverOption(uint16_t number);

// Goes on after a failed write and returns the first failure; the indexes of the variables that were not stored are
// added to `refused`. EFI_ABORTED, with nothing written, when a form's no-submit check objects.
EFI_STATUS SaveBootAndDriverOrder(std::vector<uint32_t>* refused = nullptr);
// The writes alone, without the checks, signals and hook.
EFI_STATUS WriteCachedVariables(std::vector<uint32_t>* refused = nullptr);
