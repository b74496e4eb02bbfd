// What was typed into the password dialog, and what follows from it.
#pragma once

#include <string>

#include "engine/setup_data/records.h"

// Wiped when it ends.
struct PasswordEntry {
  PasswordEntry() = default;
  PasswordEntry(const PasswordEntry&) = delete;
  PasswordEntry& operator=(const PasswordEntry&) = delete;
  ~PasswordEntry();

  std::u16string current;
  std::u16string next;
  std::u16string confirmation;
};

enum class PasswordCheckResult { Accepted, AskToClear, Invalid, InvalidCurrent };

// Whether a change needs the current password.
bool IsPasswordSet(const QuestionRecord& question);
// Writes an accepted password into the variable cache. The entry may be changed to upper case.
PasswordCheckResult CheckPasswordEntry(const QuestionRecord& question, PasswordEntry& entry);
// An empty one clears it. False when the cache or the question's driver refuses it.
bool StorePassword(const QuestionRecord& question, std::u16string_view password);
