/*
 * Holds back keys while locked, collecting typed characters until Enter compares them with the
 * password.
 */
#include "board/console/input_lock.h"

namespace board {

void InputLock::Lock(std::u16string_view password) {
  locked_ = true;
  password_ = password;
  typed_.clear();
}

bool InputLock::Admits(EFI_INPUT_KEY key) {
  if (!locked_ || key.ScanCode == SCAN_ESC) return true;
  if (key.UnicodeChar != CHAR_CARRIAGE_RETURN) {
    // One character beyond the password's length is enough to make the comparison fail, so longer
    // input is not stored.
    if (key.UnicodeChar != 0 && typed_.size() <= password_.size()) typed_ += key.UnicodeChar;
    return false;
  }
  // Enter itself is admitted even when the password is wrong.
  locked_ = typed_ != password_;
  typed_.clear();
  return true;
}

InputLock& KeyboardLock() {
  static InputLock lock;
  return lock;
}

}  // namespace board
