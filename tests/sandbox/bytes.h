// Byte strings, as the sandbox stores variables, files and packages.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace sandbox {

using Bytes = std::vector<uint8_t>;

template <typename T>
std::span<const uint8_t> BytesOf(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  return {reinterpret_cast<const uint8_t*>(&value), sizeof value};
}

inline std::span<const uint8_t> BytesAt(const void* data, size_t size) {
  return {static_cast<const uint8_t*>(data), size};
}

// From any alignment.
template <typename T>
T Load(const void* from) {
  T value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

inline void Append(Bytes& to, std::span<const uint8_t> bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

}  // namespace sandbox
