// What a board maker sets for a product. The values are in driver/build_settings.cpp.
#pragma once

#include <cstdint>

extern const char16_t BOARD_MODEL[];
extern const char16_t FIRMWARE_VERSION_MAJOR[];
extern const char16_t FIRMWARE_VERSION_MINOR[];
// Month/day/year.
extern const char16_t FIRMWARE_DATE[];

// Scrambles stored passwords. Every firmware component that writes or compares them must use the same value.
extern const uint16_t PASSWORD_MULTIPLIER;

// Guards a SATA drive for the length of a secure erase, and unlocks one whose erase the power cut short.
extern const char SECURE_ERASE_PASSWORD[];
