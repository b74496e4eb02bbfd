// Ends a test that cannot go on. The sandbox knows nothing of the test framework: fuzzers and benchmarks use it too.
#pragma once

namespace sandbox {

[[noreturn]] [[gnu::format(printf, 1, 2)]] void Fail(const char* format, ...);

}  // namespace sandbox
