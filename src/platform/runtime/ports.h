// The port instructions. Driver code uses platform/hardware.h instead, so that a simulated chip can answer.
#pragma once

#include <concepts>
#include <cstdint>

template <std::unsigned_integral T>
T ReadPort(uint16_t port) {
  T value;
  asm volatile("in %1, %0" : "=a"(value) : "d"(port) : "memory");
  return value;
}

template <std::unsigned_integral T>
void WritePort(uint16_t port, T value) {
  asm volatile("out %0, %1" : : "a"(value), "d"(port) : "memory");
}
