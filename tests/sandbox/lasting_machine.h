// For fuzz targets, whose inputs take far less time than building a machine does.
#pragma once

#include "sandbox/machine.h"

namespace sandbox {

// A machine without display or consoles that is made at the first call and lasts as long as the process. It refuses
// large allocations, so that a header announcing a huge picture costs no time either.
inline Machine& LastingMachine() {
  static Machine* const machine = [] {
    auto* made = new Machine({.modes = {}, .consoles = false});
    made->Pool().FailLargerThan(4 << 20);
    return made;
  }();
  return *machine;
}

}  // namespace sandbox
