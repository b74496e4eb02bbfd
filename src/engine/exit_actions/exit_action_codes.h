// The keys by which a board's Exit form names its actions.
#pragma once

#include <cstdint>

enum ExitActionCode : uint16_t {
  EXIT_SAVE_AND_EXIT = 1,
  EXIT_DISCARD_AND_EXIT = 2,
  EXIT_SAVE_VALUES = 3,
  EXIT_DISCARD_VALUES = 4,
  EXIT_LOAD_DEFAULTS = 5,
  EXIT_SAVE_USER_DEFAULTS = 6,
  EXIT_RESTORE_USER_DEFAULTS = 7,
  EXIT_SAVE_AND_RESET = 9,
  EXIT_DISCARD_AND_RESET = 10,
  EXIT_ZY_FLASH = 0x27,
  EXIT_SECURE_ERASE = 0x28,
};
