// Views of raw bytes.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

template <typename T>
concept PlainValue = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

template <PlainValue T>
ByteSpan BytesOf(const T& value) {
  return {reinterpret_cast<const uint8_t*>(&value), sizeof(T)};
}

template <PlainValue T>
MutableByteSpan MutableBytesOf(T& value) {
  return {reinterpret_cast<uint8_t*>(&value), sizeof(T)};
}

// The bytes of the elements of a vector, string or span.
template <typename Container>
ByteSpan BytesIn(const Container& items) {
  return {reinterpret_cast<const uint8_t*>(items.data()), items.size() * sizeof(*items.data())};
}

// Clears a secret in a way that the compiler may not drop.
inline void WipeMemory(void* memory, size_t size) {
  for (auto* byte = static_cast<volatile uint8_t*>(memory); size > 0; --size) *byte++ = 0;
}
