// What a board maker sets for a product. The values are in driver/build_settings.cpp.
#pragma once

#include <cstddef>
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

// The SHA-256 digests of the certificates that the secure-boot page points out, such as a maker's test keys.
constexpr size_t SHA256_DIGEST_SIZE = 32;
extern const uint8_t KNOWN_CERTIFICATE_DIGESTS[2][SHA256_DIGEST_SIZE];
