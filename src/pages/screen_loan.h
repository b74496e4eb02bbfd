// Lends the screen to something that is booted from setup. Should that return, the end of the scope brings back the
// video mode, the picture and the pointer.
#pragma once

class ScreenLoan {
 public:
  ScreenLoan();
  ScreenLoan(const ScreenLoan&) = delete;
  ScreenLoan& operator=(const ScreenLoan&) = delete;
  ~ScreenLoan();
};
