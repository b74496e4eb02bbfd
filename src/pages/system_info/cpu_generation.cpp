// Tells the processor's generation from its signature.
#include "platform/hardware.h"
#include "post/page_calls.h"

namespace {

constexpr uint32_t EXTENDED_SIGNATURE_LEAF = 0x80000001;
constexpr unsigned PACKAGE_TYPE_SHIFT = 28;
constexpr uint32_t DESKTOP_PACKAGE = 2;
constexpr uint8_t UNKNOWN_GENERATION = 255;

struct Generation {
  uint32_t mask;
  uint32_t signature;
  uint8_t code;
};
// Generation 5 differs from 2 by its model alone, so it comes first.
constexpr Generation GENERATIONS[] = {
    {0x0FFF0FF0, 0x00800F80, 5}, {0x0FFF0F00, 0x00660F00, 1}, {0x0FFF0F00, 0x00800F00, 2},
    {0x0FFF0F00, 0x00810F00, 3}, {0x0FFF0F00, 0x00820F00, 4}, {0x0FFF0F00, 0x00870F00, 6},
};

}  // namespace

uint8_t GetCpuGeneration() {
  const CpuidResult id = Cpuid(EXTENDED_SIGNATURE_LEAF);
  if (id.ebx >> PACKAGE_TYPE_SHIFT != DESKTOP_PACKAGE) return UNKNOWN_GENERATION;
  for (const Generation& generation : GENERATIONS) {
    if ((id.eax & generation.mask) == generation.signature) return generation.code;
  }
  return UNKNOWN_GENERATION;
}
