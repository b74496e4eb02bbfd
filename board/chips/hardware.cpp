// platform/hardware.h on the virtual board. The time-stamp counter is not here: it is the emulator's or the sandbox's.
#include "platform/hardware.h"

#include "board/chips/chip_bus.h"

using board::Chips;
using board::Space;

// The width is passed because the bus defaults to eight bytes. The bus cuts the value to it, so
// narrowing to the return type loses nothing.
uint8_t IoRead8(uint16_t port) { return Chips().Read(Space::PORT, port, sizeof(uint8_t)); }
void IoWrite8(uint16_t port, uint8_t value) { Chips().Write(Space::PORT, port, value, sizeof(value)); }
// A port is one register at one address: this does not gather bytes written separately to the
// ports that follow.
uint32_t IoRead32(uint16_t port) { return Chips().Read(Space::PORT, port, sizeof(uint32_t)); }
void IoWrite32(uint16_t port, uint32_t value) { Chips().Write(Space::PORT, port, value, sizeof(value)); }

// MEMORY is kept by the byte, so after a 32-bit write of 0x11223344 the next address reads 0x33.
uint8_t MmioRead8(uint64_t address) { return Chips().Read(Space::MEMORY, address, sizeof(uint8_t)); }
void MmioWrite8(uint64_t address, uint8_t value) { Chips().Write(Space::MEMORY, address, value, sizeof(value)); }
uint32_t MmioRead32(uint64_t address) { return Chips().Read(Space::MEMORY, address, sizeof(uint32_t)); }
void MmioWrite32(uint64_t address, uint32_t value) { Chips().Write(Space::MEMORY, address, value, sizeof(value)); }

uint64_t ReadMsr(uint32_t index) { return Chips().Read(Space::MSR, index); }
void WriteMsr(uint32_t index, uint64_t value) { Chips().Write(Space::MSR, index, value); }

// The subleaf is ignored, so all subleaves of a leaf give the same result.
CpuidResult Cpuid(uint32_t leaf, uint32_t) { return Chips().Cpuid(leaf); }

uint8_t ReadConfigToken8(uint32_t token) { return Chips().Read(Space::CONFIG_TOKEN, token, sizeof(uint8_t)); }
uint32_t ReadConfigToken32(uint32_t token) { return Chips().Read(Space::CONFIG_TOKEN, token, sizeof(uint32_t)); }
