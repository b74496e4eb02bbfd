#include "sandbox/firmware/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "platform/heap.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/sanitizer.h"
#include "sandbox/host/scheduler.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

constexpr size_t MEMORY_SIZE = 512 << 20;
constexpr uint64_t LOW_MEMORY_END = 0x7FFF'FFFF;
constexpr uint8_t GARBAGE = 0xAF;

enum class Kind { POOL, NEW, PAGES };

struct Block {
  size_t size;
  uint64_t serial;
  Kind kind;
};

// The blocks by address. Every allocation and every `delete` consults it, so it is one flat array probed in order
// rather than a node per block; it lives on malloc, because `delete` consults it.
class BlockTable {
 public:
  struct Entry {
    void* address;
    Block block;
  };

  ~BlockTable() { std::free(slots_); }

  // The block at that address; null when there is none.
  Block* Find(void* address) {
    if (count_ == 0) return nullptr;
    for (size_t at = Home(address);; at = Next(at)) {
      if (slots_[at].address == address) return &slots_[at].block;
      if (slots_[at].address == nullptr) return nullptr;
    }
  }

  void Put(void* address, const Block& block) {
    if (Block* found = Find(address)) {
      *found = block;
      return;
    }
    if ((count_ + 1) * 2 > capacity_) Grow();
    size_t at = Home(address);
    while (slots_[at].address != nullptr) at = Next(at);
    slots_[at] = {address, block};
    ++count_;
  }

  // Takes the block out of the table; false when there is none at that address.
  bool Remove(void* address, Block& removed) {
    if (count_ == 0) return false;
    size_t hole = Home(address);
    while (slots_[hole].address != address) {
      if (slots_[hole].address == nullptr) return false;
      hole = Next(hole);
    }
    removed = slots_[hole].block;
    --count_;
    // Moves back each later entry of the run that its home allows, so that no search stops at the hole.
    for (size_t at = Next(hole); slots_[at].address != nullptr; at = Next(at)) {
      const size_t home = Home(slots_[at].address);
      if (((at - home) & Mask()) >= ((at - hole) & Mask())) {
        slots_[hole] = slots_[at];
        hole = at;
      }
    }
    slots_[hole] = {};
    return true;
  }

  void Clear() {
    if (slots_ != nullptr) std::fill_n(slots_, capacity_, Entry{});
    count_ = 0;
  }

  size_t size() const { return count_; }

  template <typename Visit>
  void ForEach(Visit visit) const {
    for (size_t at = 0; at < capacity_; ++at) {
      if (slots_[at].address != nullptr) visit(slots_[at].address, slots_[at].block);
    }
  }

 private:
  static constexpr size_t FIRST_CAPACITY = 1024;
  static constexpr uint64_t GOLDEN = 0x9E37'79B9'7F4A'7C15;
  static constexpr int PAGE_SHIFT = 12, GRAIN_SHIFT = 4;
  static constexpr uintptr_t GRAINS_PER_PAGE = (uintptr_t{1} << (PAGE_SHIFT - GRAIN_SHIFT)) - 1;

  size_t Mask() const { return capacity_ - 1; }
  size_t Next(size_t at) const { return (at + 1) & Mask(); }
  // Pages are scattered over the table, but the blocks of one page lie near each other in it, as blocks allocated
  // one after another mostly do in memory: a run of allocations touches few lines of the table.
  size_t Home(const void* address) const {
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    return (((value >> PAGE_SHIFT) * GOLDEN >> shift_) + (value >> GRAIN_SHIFT & GRAINS_PER_PAGE)) & Mask();
  }

  void Grow() {
    Entry* old = std::exchange(slots_, nullptr);
    const size_t oldCapacity = std::exchange(capacity_, capacity_ == 0 ? FIRST_CAPACITY : capacity_ * 2);
    shift_ = 64 - std::countr_zero(capacity_);
    slots_ = static_cast<Entry*>(std::calloc(capacity_, sizeof(Entry)));
    if (slots_ == nullptr) Fail("the sandbox has no memory for its table of blocks");
    count_ = 0;
    for (size_t at = 0; at < oldCapacity; ++at) {
      if (old[at].address != nullptr) Put(old[at].address, old[at].block);
    }
    std::free(old);
  }

  Entry* slots_ = nullptr;
  size_t capacity_ = 0;
  size_t count_ = 0;
  int shift_ = 64;
};

BlockTable& Blocks() {
  static BlockTable blocks;
  return blocks;
}

struct Faults {
  uint64_t spared = 0;  // How many allocations still succeed first.
  uint64_t toFail = 0;
  size_t largest = MEMORY_SIZE;
};

struct Accounts {
  size_t bytes = 0;
  size_t peak = 0;
  uint64_t allocations = 0;
  uint64_t failures = 0;
  Faults faults;
};

constinit Accounts accounts;
// By thread, because the fuzzing engine runs one of its own.
constinit thread_local bool countingNew = false;
constinit bool hostMemory = false;

void* Track(void* address, size_t size, Kind kind) {
  Blocks().Put(address, {size, accounts.allocations, kind});
  accounts.bytes += size;
  accounts.peak = std::max(accounts.peak, accounts.bytes);
  return address;
}

void Untrack(void* address) {
  Block removed;
  if (Blocks().Remove(address, removed)) accounts.bytes -= removed.size;
}

bool Grant(size_t size) {
  ++accounts.allocations;
  Faults& faults = accounts.faults;
  bool granted = size <= faults.largest && accounts.bytes + size <= MEMORY_SIZE;
  if (faults.spared > 0) {
    --faults.spared;
  } else if (faults.toFail > 0) {
    --faults.toFail;
    granted = false;
  }
  if (!granted) ++accounts.failures;
  return granted;
}

EFI_STATUS AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer) {
  if (!buffer || type == EfiConventionalMemory) return EFI_INVALID_PARAMETER;
  *buffer = PoolAllocate(size);
  return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS FreePool(void* buffer) {
  if (!buffer) return EFI_INVALID_PARAMETER;
  PoolFree(buffer);
  return EFI_SUCCESS;
}

// Always below 2 GiB, as on the virtual board.
EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE, size_t pages, EFI_PHYSICAL_ADDRESS* address) {
  if (!address || type > AllocateAddress) return EFI_INVALID_PARAMETER;
  if (type == AllocateAddress) return EFI_NOT_FOUND;
  if (type == AllocateMaxAddress && *address < LOW_MEMORY_END) return EFI_OUT_OF_RESOURCES;
  const size_t size = std::min(pages, MEMORY_SIZE) * EFI_PAGE_SIZE;
  if (!Grant(size)) return EFI_OUT_OF_RESOURCES;
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (memory == MAP_FAILED) return EFI_OUT_OF_RESOURCES;
  *address = reinterpret_cast<uintptr_t>(Track(std::memset(memory, GARBAGE, size), size, Kind::PAGES));
  return EFI_SUCCESS;
}

EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS address, size_t pages) {
  void* memory = reinterpret_cast<void*>(address);
  const Block* found = Blocks().Find(memory);
  if (found == nullptr || found->kind != Kind::PAGES || found->size != pages * EFI_PAGE_SIZE) {
    Fail("FreePages: these %zu pages were not allocated as one block", pages);
  }
  munmap(memory, found->size);
  Untrack(memory);
  return EFI_SUCCESS;
}

void* New(size_t size) {
  if (!countingNew || hostMemory) return std::calloc(1, size);
  if (!OnFibre()) {
    ++accounts.allocations;
    return Track(std::calloc(1, size), size, Kind::NEW);
  }
  void* block = HeapAllocate(size);
  if (!IsHeapReserveBlock(block)) Blocks().Find(block)->kind = Kind::NEW;
  return block;
}

void Delete(void* block) {
  if (IsHeapReserveBlock(block)) return HeapFree(block);
  if (countingNew) Untrack(block);
  std::free(block);
}

}  // namespace

void InitMemory(EFI_BOOT_SERVICES& services) {
  // What came from `new` is only forgotten: it may belong to the test.
  Blocks().ForEach([](void* address, const Block& block) {
    if (block.kind == Kind::POOL) std::free(address);
    if (block.kind == Kind::PAGES) munmap(address, block.size);
  });
  Blocks().Clear();
  accounts = {};
  countingNew = true;
  Bind<AllocatePool>(services.AllocatePool);
  Bind<FreePool>(services.FreePool);
  Bind<AllocatePages>(services.AllocatePages);
  Bind<FreePages>(services.FreePages);
  BindStatus<EFI_UNSUPPORTED>(services.GetMemoryMap);
}

void* PoolAllocate(size_t size) {
  if (!Grant(size)) return nullptr;
  void* block = std::malloc(size);
  // Pool memory is not zeroed; the benchmarks, which run without ASan, should not pay for proving it.
  if (__asan_describe_address) std::memset(block, GARBAGE, size);
  return Track(block, size, Kind::POOL);
}

void PoolFree(void* block) {
  const Block* found = Blocks().Find(block);
  if (found == nullptr || found->kind == Kind::PAGES) {
    if (__asan_describe_address) __asan_describe_address(block);
    Fail("FreePool: %p is not a pool block", block);
  }
  Untrack(block);
  std::free(block);
}

bool UseHostMemory(bool host) { return std::exchange(hostMemory, host); }

HostMemory::HostMemory() : wasHost_(UseHostMemory(true)) {}

HostMemory::~HostMemory() { UseHostMemory(wasHost_); }

PoolUsage Pool::Usage() const { return {Blocks().size(), accounts.bytes}; }

size_t Pool::PeakBytes() const { return accounts.peak; }

uint64_t Pool::Allocations() const { return accounts.allocations; }

void Pool::FailNth(uint64_t n) { accounts.faults = {.spared = n - 1, .toFail = 1}; }

void Pool::FailFromNth(uint64_t n) { accounts.faults = {.spared = n - 1, .toFail = UINT64_MAX}; }

void Pool::FailLargerThan(size_t bytes) { accounts.faults = {.largest = bytes}; }

void Pool::StopFailing() { accounts.faults = {}; }

uint64_t Pool::Failures() const { return accounts.failures; }

void Pool::DescribeBlocksSince(uint64_t allocations) const {
  Blocks().ForEach([&](void* address, const Block& block) {
    if (block.serial <= allocations) return;
    std::fprintf(stderr, "live: %zu bytes at %p\n", block.size, address);
    if (__asan_describe_address) __asan_describe_address(address);
  });
}

}  // namespace sandbox

void* operator new(size_t size) { return sandbox::New(size); }
void* operator new[](size_t size) { return sandbox::New(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return sandbox::New(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return sandbox::New(size); }
void operator delete(void* block) noexcept { sandbox::Delete(block); }
void operator delete[](void* block) noexcept { sandbox::Delete(block); }
void operator delete(void* block, size_t) noexcept { sandbox::Delete(block); }
void operator delete[](void* block, size_t) noexcept { sandbox::Delete(block); }
