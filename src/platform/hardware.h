// All that the driver does to hardware without a UEFI protocol. The link chooses who answers: the real instructions in
// the deliverables, the simulated chips on the virtual board and in the sandbox.
#pragma once

#include <cstdint>
#include <optional>

uint8_t IoRead8(uint16_t port);
void IoWrite8(uint16_t port, uint8_t value);
uint32_t IoRead32(uint16_t port);
void IoWrite32(uint16_t port, uint32_t value);

uint8_t MmioRead8(uint64_t address);
void MmioWrite8(uint64_t address, uint8_t value);
uint32_t MmioRead32(uint64_t address);
void MmioWrite32(uint64_t address, uint32_t value);

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

struct CpuidResult {
  uint32_t eax, ebx, ecx, edx;
};
CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf = 0);

struct PciAddress {
  uint8_t bus, device, function;
};
// The offset is a multiple of 4.
uint32_t PciConfigRead32(PciAddress address, uint16_t offset);
void PciConfigWrite32(PciAddress address, uint16_t offset, uint32_t value);

uint64_t ReadTimeStampCounter();
// From the processor's random number generator; none when it has none, or when it has run dry.
std::optional<uint64_t> ReadProcessorRandom();

// Platform-configuration tokens; 0 when the platform does not have them.
uint8_t ReadConfigToken8(uint32_t token);
uint32_t ReadConfigToken32(uint32_t token);
