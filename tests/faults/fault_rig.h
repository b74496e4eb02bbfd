// A machine with something to boot, and a way to try one fault after another from the same moment.
#pragma once

#include <functional>

#include "pages/setup_rig.h"

class FaultRig : public testing::Test, protected SetupRig {
 protected:
  FaultRig();

  // Runs the trial in a copy of this process, so that the machine here stays as it is. Fails the test if that does.
  void Try(const std::string& name, const std::function<void()>& trial);
  // Tries the cases 0 to count - 1: all when SETUPFRONT_ALL_FAULTS is set, else `sample` spread evenly among them.
  void Sweep(size_t count, size_t sample, const std::function<void(size_t)>& trial);

  bool Booted() const { return !machine.StartedPrograms().empty(); }
  static bool IsSetupOpen();
  // Runs a machine that is on until one of the two holds.
  bool ReachesBootOrSetup();
};

// The value of an environment variable that holds a number.
uint64_t NumberFromEnvironment(const char* name, uint64_t fallback);
