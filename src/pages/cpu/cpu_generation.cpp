#include "pages/cpu/cpu_generation.h"

namespace {

constexpr uint32_t EXTENDED_SIGNATURE_LEAF = 0x80000001;
constexpr unsigned PACKAGE_TYPE_SHIFT = 28;
constexpr uint32_t DESKTOP_PACKAGE = 2;
constexpr uint32_t FAMILY_MASK = 0x0FFF0F00;
constexpr uint32_t MODEL_MASK = 0x0FFF0FF0;

struct Generation {
  uint8_t code;
  uint32_t mask;
  uint32_t signature;
  PciAddress chipsetBridge;
  std::optional<PciAddress> sataBridge;
};
// Generation 5 differs from 2 by its model alone, so it comes first.
constexpr Generation GENERATIONS[] = {
    {5, MODEL_MASK, 0x00800F80, {0, 1, 3}, PciAddress{0, 8, 1}},
    {1, FAMILY_MASK, 0x00660F00, {0, 2, 4}, PciAddress{0, 0, 0}},
    {2, FAMILY_MASK, 0x00800F00, {0, 1, 3}, PciAddress{0, 8, 1}},
    {3, FAMILY_MASK, 0x00810F00, {0, 1, 2}, PciAddress{0, 8, 2}},
    {4, FAMILY_MASK, 0x00820F00, {0, 1, 2}, std::nullopt},
    {6, FAMILY_MASK, 0x00870F00, {0, 1, 3}, PciAddress{0, 8, 3}},
};

const Generation* FindRunningGeneration() {
  const CpuidResult id = Cpuid(EXTENDED_SIGNATURE_LEAF);
  if (id.ebx >> PACKAGE_TYPE_SHIFT != DESKTOP_PACKAGE) return nullptr;
  for (const Generation& generation : GENERATIONS) {
    if ((id.eax & generation.mask) == generation.signature) return &generation;
  }
  return nullptr;
}

}  // namespace

uint8_t GetCpuGeneration() {
  const Generation* generation = FindRunningGeneration();
  return generation ? generation->code : UNKNOWN_GENERATION;
}

std::optional<BridgeRecord> FindChipsetBridge() {
  const Generation* generation = FindRunningGeneration();
  if (!generation) return std::nullopt;
  return BridgeRecord{generation->signature & FAMILY_MASK, DESKTOP_PACKAGE, generation->chipsetBridge};
}

std::optional<BridgeRecord> FindCpuSataBridge() {
  const Generation* generation = FindRunningGeneration();
  if (!generation || !generation->sataBridge) return std::nullopt;
  return BridgeRecord{generation->signature & FAMILY_MASK, DESKTOP_PACKAGE, *generation->sataBridge};
}
