// Byte strings, as the sandbox stores variables, files and packages.
#pragma once

#include <cstdint>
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

inline void Append(Bytes& to, std::span<const uint8_t> bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

}  // namespace sandbox
