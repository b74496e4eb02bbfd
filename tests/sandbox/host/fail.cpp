#include "sandbox/host/fail.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// The sanitizers turn the abort into a stack trace. Leaks are found by the pool's accounting instead of at exit, since
// a driver never frees what it holds when the power goes.
extern "C" const char* __asan_default_options() {
  return "handle_abort=1:detect_leaks=0:allocator_may_return_null=1:detect_odr_violation=0:quarantine_size_mb=64";
}
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace sandbox {

void Fail(const char* format, ...) {
  std::fflush(stdout);
  std::fputs("sandbox: ", stderr);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace sandbox
