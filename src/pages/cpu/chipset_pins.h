// The memory-mapped registers of the general-purpose pins.
#pragma once

#include <cstdint>

// The chipset's pins have a bit in each of these.
constexpr uint64_t CHIPSET_OUTPUT_ENABLE = 0xFEC30000;
constexpr uint64_t CHIPSET_INPUT_LEVEL = 0xFEC30004;
constexpr uint64_t CHIPSET_OUTPUT_LEVEL = 0xFEC30008;

// The processor's pins have a byte that chooses their function, and a control register.
constexpr uint64_t GpioFunctionAddress(uint8_t pin) { return 0xFED80D00 + pin; }
constexpr uint64_t GpioControlAddress(uint8_t pin) { return 0xFED81500 + sizeof(uint32_t) * pin; }
constexpr uint32_t GPIO_INPUT_HIGH = 1u << 16;
constexpr uint32_t GPIO_OUTPUT_HIGH = 1u << 22;
constexpr uint32_t GPIO_OUTPUT_ENABLE = 1u << 23;
