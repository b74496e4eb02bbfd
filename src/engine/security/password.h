// The two passwords: how they are stored, and when they are asked for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/setup_data/access.h"
#include "platform/pool.h"

struct QuestionRecord;

constexpr size_t PASSWORD_LENGTH = 20;
constexpr size_t PASSWORD_FIELD_SIZE = PASSWORD_LENGTH * sizeof(char16_t);

// The stored form of VARIABLE_PASSWORDS. A field of zeroes is no password.
struct PasswordRecord {
  std::array<uint8_t, PASSWORD_FIELD_SIZE> first;
  std::array<uint8_t, PASSWORD_FIELD_SIZE> second;
  uint8_t quietBoot;
};
static_assert(sizeof(PasswordRecord) == 81);
constexpr size_t PASSWORD_FIELDS_SIZE = 2 * PASSWORD_FIELD_SIZE;

// From the cache, else from the store, whatever its size; nothing when there is none. One that cannot be read has
// both passwords set.
std::optional<PasswordRecord> LoadPasswordVariable();

constexpr uint32_t FIRST_PASSWORD_SET = 0x01;
constexpr uint32_t SECOND_PASSWORD_SET = 0x02;
uint32_t GetPasswordState();

// The default of HOOK_ENCODE_PASSWORD. Other firmware components share the encoding. It ignores case and can be
// reversed, so it only keeps a password from being read at a glance.
void EncodePassword(char16_t* password, size_t sizeInBytes);
// A new field of `sizeInBytes` that holds the encoded text, or zeroes when the text is empty.
PoolBuffer EncodePasswordCopy(std::u16string_view text, size_t sizeInBytes);

// Whether the question edits a password that the engine itself checks, and so is stored encoded.
bool IsEnginePasswordControl(const QuestionRecord& question);

// Each returns true when a password was asked for and given. After three wrong ones they never return.
bool CheckUserPswOverride();
bool CheckPostPassword();
void CheckBootPassword();
