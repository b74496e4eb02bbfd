/*
 * Routes simulated register accesses by address space and address. A mapped range goes to its
 * handlers; anything else falls through to a list of latches that remember the last value written.
 * MEMORY latches hold single bytes so that accesses of different widths can overlap, while the
 * other spaces keep a whole value at one address.
 */
#include "board/chips/chip_bus.h"

#include "platform/pci_config.h"

namespace board {
namespace {

// The width must be 1 to 8. One byte shifts by 56 and leaves the mask 0xFF; eight bytes shift by 0
// and keep everything; a width of 0 would shift by 64, which is undefined.
constexpr uint64_t CutToWidth(uint64_t value, size_t width) { return value & UINT64_MAX >> (64 - 8 * width); }

}  // namespace

void ChipBus::Map(Space space, uint64_t first, uint64_t count, Registers registers) {
  // Lookup takes the first match, so inserting at the front is what lets a newer mapping win. The
  // insertion moves the stored handlers, so a handler must not call this while it runs.
  mappings_.insert(mappings_.begin(), {space, first, count, std::move(registers)});
}

void ChipBus::SetCpuid(uint32_t leaf, CpuidResult result) { leaves_.insert(leaves_.begin(), {leaf, result}); }

uint64_t ChipBus::Read(Space space, uint64_t address, size_t width) const {
  if (const Mapping* mapping = FindMapping(space, address)) {
    return mapping->registers.read ? CutToWidth(mapping->registers.read(address - mapping->first), width) : 0;
  }
  if (space != Space::MEMORY) return CutToWidth(ReadLatch(space, address), width);
  uint64_t value = 0;
  // Bytes are joined in little-endian order: 0x34 at the address and 0x12 after it read as 0x1234.
  for (size_t i = 0; i < width; ++i) value |= ReadLatch(space, address + i) << 8 * i;
  return value;
}

void ChipBus::Write(Space space, uint64_t address, uint64_t value, size_t width) {
  if (const Mapping* mapping = FindMapping(space, address)) {
    if (mapping->registers.write) mapping->registers.write(address - mapping->first, CutToWidth(value, width));
    return;
  }
  if (space != Space::MEMORY) return WriteLatch(space, address, CutToWidth(value, width));
  for (size_t i = 0; i < width; ++i) WriteLatch(space, address + i, CutToWidth(value >> 8 * i, 1));
}

CpuidResult ChipBus::Cpuid(uint32_t leaf) const {
  for (const Leaf& candidate : leaves_) {
    if (candidate.number == leaf) return candidate.result;
  }
  return {};
}

const ChipBus::Mapping* ChipBus::FindMapping(Space space, uint64_t address) const {
  for (const Mapping& mapping : mappings_) {
    // The subtraction is unsigned, so an address below the range wraps to a huge offset and fails
    // the same single comparison.
    if (mapping.space == space && address - mapping.first < mapping.count) return &mapping;
  }
  return nullptr;
}

uint64_t ChipBus::ReadLatch(Space space, uint64_t address) const {
  for (const Latch& latch : latches_) {
    if (latch.space == space && latch.address == address) return latch.value;
  }
  return space == Space::MEMORY && address - PCI_CONFIG_BASE < PCI_CONFIG_SIZE ? UINT8_MAX : 0;
}

void ChipBus::WriteLatch(Space space, uint64_t address, uint64_t value) {
  for (Latch& latch : latches_) {
    if (latch.space == space && latch.address == address) {
      latch.value = value;
      return;
    }
  }
  latches_.push_back({space, address, value});
}

}  // namespace board
