// Boot-services pool memory. These allocations can fail, unlike `new`: they are for whatever is large, is sized by
// outside data, or changes hands with the firmware or another driver.
#pragma once

#include <memory>
#include <utility>

#include "platform/bytes.h"

void* AllocateBootPool(size_t size);
void* AllocateZeroedBootPool(size_t size);
// Accepts null.
void FreeBootPool(const void* block);
// A zeroed block holding the start of the old one, which is freed. On failure: null, and the old block stays.
void* ReallocPool(void* old, size_t oldSize, size_t newSize);

template <typename T>
void FreeAndClearPointer(T** pointer) {
  if (pointer) FreeBootPool(std::exchange(*pointer, nullptr));
}

struct PoolDeleter {
  void operator()(const void* block) const { FreeBootPool(block); }
};

// Owns a pool block of plain data; no destructor of T runs.
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

// A pool block that knows its size. It is false when it holds nothing, as after a failed allocation.
class PoolBuffer {
 public:
  PoolBuffer() = default;
  PoolBuffer(PoolBuffer&& other) noexcept : block_(std::move(other.block_)), size_(std::exchange(other.size_, 0)) {}
  PoolBuffer& operator=(PoolBuffer&& other) noexcept {
    block_ = std::move(other.block_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  static PoolBuffer Zeroed(size_t size) { return Adopt(AllocateZeroedBootPool(size), size); }
  static PoolBuffer CopyOf(ByteSpan bytes);
  // Takes over a block that the firmware allocated.
  static PoolBuffer Adopt(void* block, size_t size);

  // Keeps the contents and zeroes what is added. On failure the buffer is unchanged.
  [[nodiscard]] bool Resize(size_t size);
  // Hands the block to a caller that will free it.
  [[nodiscard]] uint8_t* Release() {
    size_ = 0;
    return block_.release();
  }

  explicit operator bool() const { return block_ != nullptr; }
  uint8_t* data() { return block_.get(); }
  const uint8_t* data() const { return block_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size_; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size_; }
  uint8_t& operator[](size_t index) { return data()[index]; }
  const uint8_t& operator[](size_t index) const { return data()[index]; }

 private:
  PoolPtr<uint8_t> block_;
  size_t size_ = 0;
};
