// The firmware's pool and pages, with accounting and fault injection.
//
// While a Machine exists `new` is counted too, unless a HostMemory is in scope, so a test should make its own lasting
// objects before it takes the Usage() that it compares. `new` can be made to fail only on the machine's fibre.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace sandbox {

struct PoolUsage {
  size_t blocks = 0;
  size_t bytes = 0;

  bool operator==(const PoolUsage&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const PoolUsage& usage) {
    return out << usage.bytes << " bytes in " << usage.blocks << " blocks";
  }
};

class Pool {
 public:
  PoolUsage Usage() const;
  size_t PeakBytes() const;
  uint64_t Allocations() const;  // Attempts since power was applied.

  void FailNth(uint64_t n);      // 1 is the next allocation.
  void FailFromNth(uint64_t n);  // That one and all after it.
  void FailLargerThan(size_t bytes);
  void StopFailing();
  uint64_t Failures() const;

  // Prints the live blocks that were allocated after Allocations() had this value, with ASan's stack for each.
  void DescribeBlocksSince(uint64_t allocations) const;
};

// While one is in scope, `new` gives the test's own memory: not counted and never failed.
class HostMemory {
 public:
  HostMemory();
  HostMemory(const HostMemory&) = delete;
  ~HostMemory();

 private:
  bool wasHost_;
};

}  // namespace sandbox
