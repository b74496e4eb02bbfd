#include "sandbox/firmware/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unordered_map>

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

// The table of blocks is consulted by `delete`, so it cannot live on `new`.
template <typename T>
struct MallocAllocator {
  using value_type = T;
  MallocAllocator() = default;
  template <typename Other>
  MallocAllocator(const MallocAllocator<Other>&) {}
  T* allocate(size_t count) { return static_cast<T*>(std::malloc(count * sizeof(T))); }
  void deallocate(T* block, size_t) { std::free(block); }
  bool operator==(const MallocAllocator&) const = default;
};

auto& Blocks() {
  static std::unordered_map<void*, Block, std::hash<void*>, std::equal_to<>,
                            MallocAllocator<std::pair<void* const, Block>>>
      blocks;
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
  Blocks()[address] = {size, accounts.allocations, kind};
  accounts.bytes += size;
  accounts.peak = std::max(accounts.peak, accounts.bytes);
  return address;
}

void Untrack(void* address) {
  if (const auto node = Blocks().extract(address)) accounts.bytes -= node.mapped().size;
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
  const auto found = Blocks().find(reinterpret_cast<void*>(address));
  if (found == Blocks().end() || found->second.kind != Kind::PAGES || found->second.size != pages * EFI_PAGE_SIZE) {
    Fail("FreePages: these %zu pages were not allocated as one block", pages);
  }
  munmap(found->first, found->second.size);
  Untrack(found->first);
  return EFI_SUCCESS;
}

void* New(size_t size) {
  if (!countingNew || hostMemory) return std::calloc(1, size);
  if (!OnFibre()) {
    ++accounts.allocations;
    return Track(std::calloc(1, size), size, Kind::NEW);
  }
  void* block = HeapAllocate(size);
  if (!IsHeapReserveBlock(block)) Blocks().at(block).kind = Kind::NEW;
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
  for (const auto& [address, block] : Blocks()) {
    if (block.kind == Kind::POOL) std::free(address);
    if (block.kind == Kind::PAGES) munmap(address, block.size);
  }
  Blocks().clear();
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
  const auto found = Blocks().find(block);
  if (found == Blocks().end() || found->second.kind == Kind::PAGES) {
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
  for (const auto& [address, block] : Blocks()) {
    if (block.serial <= allocations) continue;
    std::fprintf(stderr, "live: %zu bytes at %p\n", block.size, address);
    if (__asan_describe_address) __asan_describe_address(address);
  }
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
