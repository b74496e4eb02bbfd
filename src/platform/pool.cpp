#include "platform/pool.h"

#include <algorithm>
#include <cstring>

#include "platform/firmware.h"

void* AllocateBootPool(size_t size) {
  void* block = nullptr;
  return IsError(BootServices()->AllocatePool(EfiBootServicesData, size, &block)) ? nullptr : block;
}

void* AllocateZeroedBootPool(size_t size) {
  void* block = AllocateBootPool(size);
  return block ? std::memset(block, 0, size) : nullptr;
}

void FreeBootPool(const void* block) {
  if (block) BootServices()->FreePool(const_cast<void*>(block));
}

void* ReallocPool(void* old, size_t oldSize, size_t newSize) {
  void* block = AllocateZeroedBootPool(newSize);
  if (!block) return nullptr;
  if (old) std::memcpy(block, old, std::min(oldSize, newSize));
  FreeBootPool(old);
  return block;
}

PoolBuffer PoolBuffer::CopyOf(ByteSpan bytes) {
  PoolBuffer copy = Adopt(AllocateBootPool(bytes.size()), bytes.size());
  if (copy) std::ranges::copy(bytes, copy.begin());
  return copy;
}

PoolBuffer PoolBuffer::Adopt(void* block, size_t size) {
  PoolBuffer buffer;
  buffer.block_.reset(static_cast<uint8_t*>(block));
  buffer.size_ = block ? size : 0;
  return buffer;
}

bool PoolBuffer::Resize(size_t size) {
  if (!block_ || size > size_) {
    PoolBuffer larger = Zeroed(size);
    if (!larger) return false;
    std::ranges::copy(*this, larger.begin());
    *this = std::move(larger);
  }
  size_ = size;
  return true;
}
