// platform/hardware.h on a real board.
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/runtime/ports.h"
#include "platform/uefi/platform_configuration.h"

// Carries each access straight to the machine: ports through the port instructions, device
// registers through volatile pointers, and model-specific registers and CPUID through inline
// assembly. Configuration tokens come from a firmware protocol, which is looked up anew at each
// read.
uint8_t IoRead8(uint16_t port) { return ReadPort<uint8_t>(port); }
void IoWrite8(uint16_t port, uint8_t value) { WritePort(port, value); }
uint32_t IoRead32(uint16_t port) { return ReadPort<uint32_t>(port); }
void IoWrite32(uint16_t port, uint32_t value) { WritePort(port, value); }

// Volatile keeps the compiler from dropping, merging or reordering these accesses among
// themselves, since reading a device register can have effects of its own.
uint8_t MmioRead8(uint64_t address) { return *reinterpret_cast<volatile uint8_t*>(address); }
void MmioWrite8(uint64_t address, uint8_t value) { *reinterpret_cast<volatile uint8_t*>(address) = value; }
uint32_t MmioRead32(uint64_t address) { return *reinterpret_cast<volatile uint32_t*>(address); }
void MmioWrite32(uint64_t address, uint32_t value) { *reinterpret_cast<volatile uint32_t*>(address) = value; }

uint64_t ReadMsr(uint32_t index) {
  uint32_t low, high;
  // The instruction splits the value, with the upper 32 bits in EDX and the lower in EAX.
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index) : "memory");
  return uint64_t{high} << 32 | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
  asm volatile("wrmsr" : : "c"(index), "a"(uint32_t(value)), "d"(uint32_t(value >> 32)) : "memory");
}

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult result;
  asm volatile("cpuid"
               : "=a"(result.eax), "=b"(result.ebx), "=c"(result.ecx), "=d"(result.edx)
               : "a"(leaf), "c"(subleaf));
  return result;
}

uint8_t ReadConfigToken8(uint32_t token) {
  const auto* tokens = LocateProtocol<PCD_PROTOCOL>();
  // Without the protocol the answer is 0, which a caller cannot tell from a token that holds 0.
  return tokens ? tokens->Get8(token) : 0;
}

uint32_t ReadConfigToken32(uint32_t token) {
  const auto* tokens = LocateProtocol<PCD_PROTOCOL>();
  return tokens ? tokens->Get32(token) : 0;
}
