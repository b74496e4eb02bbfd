// The simulated hardware behind platform/hardware.h. A chip maps its registers here; to add one, list it in
// chip_list.cpp. An address that no chip has mapped keeps what was written to it, which is all that many registers
// need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/hardware.h"
#include "platform/uefi/base.h"

namespace board {

// PCI configuration space is part of MEMORY, at PciConfigAddress.
enum class Space { PORT, MEMORY, MSR, CONFIG_TOKEN };

// The offset counts from the first mapped address. Without `read` the registers read 0; without `write` they are
// read-only. Accesses are not split or merged: `read` gives the value at an offset, which is then cut to the width.
struct Registers {
  std::function<uint64_t(uint64_t offset)> read;
  std::function<void(uint64_t offset, uint64_t value)> write;
};

class ChipBus {
 public:
  // In the emulator the board and the driver are two images, and this is how the driver finds the board's bus.
  static constexpr EFI_GUID GUID = Guid("5C0F6E3A-8D47-4B1E-9A52-7E3B1C64D0F9");

  // A mapping hides earlier ones, so a test can lay its own over a chip's.
  void Map(Space space, uint64_t first, uint64_t count, Registers registers);
  void SetCpuid(uint32_t leaf, CpuidResult result);

  // The width is in bytes. What was never written reads 0, or all ones in PCI configuration space.
  uint64_t Read(Space space, uint64_t address, size_t width = sizeof(uint64_t)) const;
  void Write(Space space, uint64_t address, uint64_t value, size_t width = sizeof(uint64_t));
  CpuidResult Cpuid(uint32_t leaf) const;

 private:
  struct Mapping {
    Space space;
    uint64_t first;
    uint64_t count;
    Registers registers;
  };

  // A byte of MEMORY, where accesses of different widths overlap; a whole register elsewhere.
  struct Latch {
    Space space;
    uint64_t address;
    uint64_t value;
  };

  struct Leaf {
    uint32_t number;
    CpuidResult result;
  };

  const Mapping* FindMapping(Space space, uint64_t address) const;
  uint64_t ReadLatch(Space space, uint64_t address) const;
  void WriteLatch(Space space, uint64_t address, uint64_t value);

  std::vector<Mapping> mappings_;
  std::vector<Latch> latches_;
  std::vector<Leaf> leaves_;
};

// The board's bus, with all its chips plugged in.
ChipBus& Chips();

}  // namespace board
