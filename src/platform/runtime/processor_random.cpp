// Apart from the rest of platform/hardware.h, because the virtual board's driver asks the real processor too.
#include "platform/hardware.h"

namespace {

constexpr uint64_t FLAGS_ID = 1ull << 21;
constexpr uint32_t FEATURES_LEAF = 1;
constexpr uint32_t RDRAND_FEATURE = 1u << 30;  // of ECX
// The generator may be briefly exhausted; its maker advises this many tries.
constexpr int RDRAND_TRIES = 10;

// A processor has CPUID when the ID flag can be changed.
bool HasCpuid() {
  uint64_t before, after;
  asm volatile(
      "pushfq\n\t"
      "popq %0\n\t"
      "movq %0, %1\n\t"
      "xorq %2, %1\n\t"
      "pushq %1\n\t"
      "popfq\n\t"
      "pushfq\n\t"
      "popq %1\n\t"
      "pushq %0\n\t"
      "popfq"
      : "=&r"(before), "=&r"(after)
      : "r"(FLAGS_ID)
      : "cc");
  return ((before ^ after) & FLAGS_ID) != 0;
}

bool HasRdrand() {
  uint32_t eax, ebx, ecx, edx;
  asm volatile("cpuid" : "=a"(eax), "=b"(ebx), "=c"(ecx), "=d"(edx) : "a"(0), "c"(0));
  if (eax < FEATURES_LEAF) return false;
  asm volatile("cpuid" : "=a"(eax), "=b"(ebx), "=c"(ecx), "=d"(edx) : "a"(FEATURES_LEAF), "c"(0));
  return (ecx & RDRAND_FEATURE) != 0;
}

}  // namespace

std::optional<uint64_t> ReadProcessorRandom() {
  static const bool available = HasCpuid() && HasRdrand();
  if (!available) return std::nullopt;
  for (int i = 0; i < RDRAND_TRIES; ++i) {
    uint64_t value;
    uint8_t ok;
    asm volatile("rdrand %0\n\tsetc %1" : "=r"(value), "=qm"(ok) : : "cc");
    if (ok) return value;
  }
  return std::nullopt;
}
