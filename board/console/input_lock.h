// The lock that console control puts on the keyboard while the firmware is being flashed.
#pragma once

#include <string>
#include <string_view>

#include "platform/uefi/simple_text_input.h"

namespace board {

class InputLock {
 public:
  void Lock(std::u16string_view password);
  bool IsLocked() const { return locked_; }

  // Whether the key gets through. Enter and Esc always do, so that a message box can still be answered; the password
  // followed by Enter lifts the lock.
  bool Admits(EFI_INPUT_KEY key);

 private:
  bool locked_ = false;
  std::u16string password_;
  std::u16string typed_;
};

InputLock& KeyboardLock();

}  // namespace board
