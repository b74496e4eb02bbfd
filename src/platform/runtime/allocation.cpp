// `new` over the heap, which never fails, and the C libraries' malloc over the pool, which may.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/heap.h"
#include "platform/pool.h"

namespace {

// The pool aligns to 8 bytes only and does not tell a block's size, so a block that needs more has this before it.
struct BlockHeader {
  // The address the allocator returned, which freeing needs because it lies below the block that
  // the caller holds.
  void* allocation;
  // The size the caller asked for, without header or padding; `realloc` uses it to bound its copy.
  size_t size;
};

constexpr size_t MALLOC_ALIGNMENT = alignof(std::max_align_t);

// Works only for a block made by `AllocateAligned`, which puts the header directly below it.
BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

void* AllocateAligned(void* (*allocate)(size_t), size_t size, size_t alignment) {
  size_t total;
  if (__builtin_add_overflow(size, sizeof(BlockHeader) + alignment, &total)) return nullptr;
  void* allocation = allocate(total);
  if (!allocation) return nullptr;
  // The alignment must be a power of two, so that its negative masks off the low bits. With size
  // 100 and alignment 16, total is 132; an allocation at 0x1008 gives (0x1008 + 32) & -16 =
  // 0x1020. The header then fills 0x1010 to 0x101F, and the block ends at 0x1084, before the
  // allocation's end at 0x108C.
  void* block = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(allocation) + total - size) & -alignment);
  HeaderOf(block) = {allocation, size};
  return block;
}

}  // namespace

void* operator new(size_t size) { return HeapAllocate(size); }
void* operator new[](size_t size) { return HeapAllocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateZeroedBootPool(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateZeroedBootPool(size); }
void operator delete(void* block) noexcept { HeapFree(block); }
void operator delete[](void* block) noexcept { HeapFree(block); }
void operator delete(void* block, size_t) noexcept { HeapFree(block); }
void operator delete[](void* block, size_t) noexcept { HeapFree(block); }

void* operator new(size_t size, std::align_val_t alignment) {
  void* block = AllocateAligned(HeapAllocate, size, static_cast<size_t>(alignment));
  if (!block) StopOutOfMemory();
  return block;
}

void operator delete(void* block, size_t, std::align_val_t) noexcept {
  if (block) HeapFree(HeaderOf(block).allocation);
}

const std::nothrow_t std::nothrow{};

extern "C" {

void* malloc(size_t size) { return AllocateAligned(AllocateBootPool, size, MALLOC_ALIGNMENT); }

void* calloc(size_t count, size_t size) {
  // The product replaces size; without the check, a wrapped product would yield a block far
  // smaller than asked for.
  if (__builtin_mul_overflow(count, size, &size)) return nullptr;
  return AllocateAligned(AllocateZeroedBootPool, size, MALLOC_ALIGNMENT);
}

void free(void* block) {
  if (block) FreeBootPool(HeaderOf(block).allocation);
}

void* realloc(void* old, size_t size) {
  void* block = malloc(size);
  // When `malloc` fails, the old block stays valid and remains the caller's.
  if (block && old) {
    std::memcpy(block, old, std::min(size, HeaderOf(old).size));
    free(old);
  }
  return block;
}

}  // extern "C"
