#include "sandbox/host/driver_state.h"

#include <cstddef>
#include <cstdlib>

using Constructor = void (*)();

// Defined by driver_state.ld.
extern "C" char driverStateBegin[], driverStateEnd[];
extern "C" Constructor driverConstructorsBegin[], driverConstructorsEnd[];

// Firmware never runs the destructors of its globals, and after a restart they would be registered twice. Nothing else
// in these programs needs its own run either.
extern "C" int __wrap___cxa_atexit(void (*)(void*), void*, void*) { return 0; }

namespace sandbox {
namespace {

char* loadedState;

size_t StateSize() { return static_cast<size_t>(&driverStateEnd[0] - &driverStateBegin[0]); }

// memcpy would be checked, and ASan keeps poisoned gaps between the globals.
void CopyUnchecked(void* to, const void* from, size_t size) {
  asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(size) : : "memory");
}

void RunConstructors() {
  for (Constructor* constructor = driverConstructorsBegin; constructor != driverConstructorsEnd; ++constructor) {
    (*constructor)();
  }
}

// Runs after the sanitizers' own constructors and before those of the tests.
[[gnu::constructor(101)]] void LoadDriverState() {
  loadedState = static_cast<char*>(std::malloc(StateSize()));
  CopyUnchecked(loadedState, driverStateBegin, StateSize());
  RunConstructors();
}

}  // namespace

void RenewDriverState() {
  CopyUnchecked(driverStateBegin, loadedState, StateSize());
  RunConstructors();
}

}  // namespace sandbox
