// What the user sees of the power-on password prompt. An external post UI, when there is one, takes over each step.
#pragma once

#include <array>
#include <cstdint>

#include "engine/security/password.h"
#include "platform/uefi/base.h"

// Terminated, and padded with zeroes.
using TypedPassword = std::array<char16_t, PASSWORD_LENGTH + 1>;

// Where the password is typed.
struct PasswordField {
  uint64_t column = 0;
  uint64_t row = 0;
  uint64_t width = 0;
};

enum class AfterNotice : bool { GoOn, WaitForEnter };

PasswordField DrawPasswordPrompt(uint16_t titleId, size_t fieldWidth);
// EFI_ABORTED for Escape.
EFI_STATUS ReadPasswordKeys(TypedPassword& typed, const PasswordField& field);
void ShowInvalidPassword(const PasswordField& field, AfterNotice after);
