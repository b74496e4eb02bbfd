#include "sandbox/firmware/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unordered_map>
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
// Room for the pixels of a 1024x768 screen; a larger block, such as a download, has a mapping of its own.
constexpr int LARGEST_HEAP_BLOCK = 4 << 20;

enum class Kind { POOL, NEW, PAGES };

struct Block {
  size_t size;
  uint64_t serial;
  Kind kind;
};

// The table of page blocks is consulted by `delete`, so it cannot live on `new`.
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

auto& PageBlocks() {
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

// Pool blocks and counted `new` blocks come from malloc with a header before them, which holds what the table would:
// allocating or freeing one then touches no memory but its own. The headers are poisoned for AddressSanitizer, so that
// a driver that writes before its block is still caught, and only the functions below, which it does not watch, reach
// them. They are chained, so that all can be visited.
struct Header {
  uintptr_t check;  // the block's address under one of the keys below
  Block block;
  Header* previous;
  Header* next;
};
constexpr size_t HEADER_SIZE = 48;
static_assert(sizeof(Header) <= HEADER_SIZE && HEADER_SIZE % alignof(std::max_align_t) == 0);
// Counted and live; counted once, but forgotten since; never counted, because the sandbox or the test allocated it.
constexpr uintptr_t LIVE_KEY = 0x6C69'7665'B10C'5EED, FORGOTTEN_KEY = 0x666F'7267'B10C'5EED,
                    HOST_KEY = 0x686F'7374'B10C'5EED;

struct Chain {
  Header* first = nullptr;
  size_t count = 0;
};
constinit Chain chain;

// Null for the block of the host, which is not chained.
[[gnu::no_sanitize_address]] void* Attach(void* memory, const Block* block) {
  auto* header = static_cast<Header*>(memory);
  void* address = static_cast<uint8_t*>(memory) + HEADER_SIZE;
  *header = {reinterpret_cast<uintptr_t>(address) ^ (block != nullptr ? LIVE_KEY : HOST_KEY), {}, nullptr, nullptr};
  if (block != nullptr) {
    header->block = *block;
    header->next = chain.first;
    if (chain.first != nullptr) chain.first->previous = header;
    chain.first = header;
    ++chain.count;
  }
  if (__asan_poison_memory_region) __asan_poison_memory_region(memory, HEADER_SIZE);
  return address;
}

// The key under which the header before the block holds its address; any other value when there is no header. With
// AddressSanitizer, foreign memory is not read to find out.
[[gnu::no_sanitize_address]] uintptr_t KeyOf(const void* address) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(address);
  if (value < HEADER_SIZE) return 0;
  const auto* header = reinterpret_cast<const volatile Header*>(value - HEADER_SIZE);
  if (__sanitizer_get_ownership && !__sanitizer_get_ownership(const_cast<const Header*>(header))) return 0;
  return header->check ^ value;
}

[[gnu::no_sanitize_address]] Header* HeaderOf(void* address) {
  return reinterpret_cast<Header*>(static_cast<uint8_t*>(address) - HEADER_SIZE);
}

// Gives the memory that malloc handed out for a block that is not chained.
[[gnu::no_sanitize_address]] void* Unheader(void* address) {
  Header* header = HeaderOf(address);
  header->check = 0;
  if (__asan_unpoison_memory_region) __asan_unpoison_memory_region(header, HEADER_SIZE);
  return header;
}

[[gnu::no_sanitize_address]] void MarkAsNew(void* address) { HeaderOf(address)->block.kind = Kind::NEW; }

// Takes a live block out of the chain; gives the memory that malloc handed out.
[[gnu::no_sanitize_address]] void* Detach(void* address) {
  Header* header = HeaderOf(address);
  (header->previous != nullptr ? header->previous->next : chain.first) = header->next;
  if (header->next != nullptr) header->next->previous = header->previous;
  --chain.count;
  accounts.bytes -= header->block.size;
  header->check = 0;
  if (__asan_unpoison_memory_region) __asan_unpoison_memory_region(header, HEADER_SIZE);
  return header;
}

template <typename Visit>
[[gnu::no_sanitize_address]] void ForEachChained(Visit visit) {
  for (Header* header = chain.first; header != nullptr; header = header->next) {
    const Block block = header->block;
    visit(reinterpret_cast<uint8_t*>(header) + HEADER_SIZE, block);
  }
}

// Frees the pool blocks and forgets the `new` blocks, which may belong to the test and may still be deleted.
[[gnu::no_sanitize_address]] void ForgetChained() {
  for (Header* header = chain.first; header != nullptr;) {
    Header* next = header->next;
    void* address = reinterpret_cast<uint8_t*>(header) + HEADER_SIZE;
    if (header->block.kind == Kind::NEW) {
      header->check = reinterpret_cast<uintptr_t>(address) ^ FORGOTTEN_KEY;
    } else {
      std::free(Unheader(address));
    }
    header = next;
  }
  chain = {};
}

// Pages only: the other blocks are chained.
void* TrackPages(void* address, size_t size) {
  PageBlocks()[address] = {size, accounts.allocations, Kind::PAGES};
  accounts.bytes += size;
  accounts.peak = std::max(accounts.peak, accounts.bytes);
  return address;
}

void UntrackPages(void* address) {
  if (const auto node = PageBlocks().extract(address)) accounts.bytes -= node.mapped().size;
}

// A block of malloc with a header; null when malloc has no room.
void* AllocateChained(size_t size, Kind kind, bool zeroed) {
  void* memory = zeroed ? std::calloc(1, HEADER_SIZE + size) : std::malloc(HEADER_SIZE + size);
  if (memory == nullptr) return nullptr;
  accounts.bytes += size;
  accounts.peak = std::max(accounts.peak, accounts.bytes);
  const Block block = {size, accounts.allocations, kind};
  return Attach(memory, &block);
}

void* AllocateForHost(size_t size) {
  void* memory = std::calloc(1, HEADER_SIZE + size);
  return memory != nullptr ? Attach(memory, nullptr) : nullptr;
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
  *address = reinterpret_cast<uintptr_t>(TrackPages(std::memset(memory, GARBAGE, size), size));
  return EFI_SUCCESS;
}

EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS address, size_t pages) {
  void* memory = reinterpret_cast<void*>(address);
  const auto found = PageBlocks().find(memory);
  if (found == PageBlocks().end() || found->second.size != pages * EFI_PAGE_SIZE) {
    Fail("FreePages: these %zu pages were not allocated as one block", pages);
  }
  munmap(memory, found->second.size);
  UntrackPages(memory);
  return EFI_SUCCESS;
}

void* New(size_t size) {
  if (!countingNew || hostMemory) return AllocateForHost(size);
  if (!OnFibre()) {
    ++accounts.allocations;
    return AllocateChained(size, Kind::NEW, true);
  }
  void* block = HeapAllocate(size);
  if (!IsHeapReserveBlock(block)) MarkAsNew(block);
  return block;
}

void Delete(void* block) {
  if (block == nullptr) return;
  if (IsHeapReserveBlock(block)) return HeapFree(block);
  const uintptr_t key = KeyOf(block);
  if (key == LIVE_KEY) return std::free(Detach(block));
  if (key != FORGOTTEN_KEY && key != HOST_KEY) Fail("delete: %p did not come from new", block);
  std::free(Unheader(block));
}

// The board's memory is always there. Given back to the host's kernel whenever the top of malloc's heap is free, it
// would come back as fresh zeroed pages, faulted in one by one at the next allocations: a cost that firmware never
// pays, and one that turns on whichever block happens to lie last in the heap. So the heap keeps what it has. Setting
// that stops malloc from raising its threshold for mappings as it sees large blocks freed, so the threshold is set too.
void KeepHostHeap() {
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(MEMORY_SIZE));
  mallopt(M_MMAP_THRESHOLD, LARGEST_HEAP_BLOCK);
}

}  // namespace

void InitMemory(EFI_BOOT_SERVICES& services) {
  KeepHostHeap();
  // What came from `new` is only forgotten: it may belong to the test.
  ForgetChained();
  for (const auto& [address, block] : PageBlocks()) munmap(address, block.size);
  PageBlocks().clear();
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
  void* block = AllocateChained(size, Kind::POOL, false);
  // Pool memory is not zeroed; the benchmarks, which run without ASan, should not pay for proving it.
  if (block != nullptr && __asan_describe_address) std::memset(block, GARBAGE, size);
  return block;
}

void PoolFree(void* block) {
  if (PageBlocks().contains(block) || KeyOf(block) != LIVE_KEY) {
    if (__asan_describe_address) __asan_describe_address(block);
    Fail("FreePool: %p is not a pool block", block);
  }
  std::free(Detach(block));
}

bool UseHostMemory(bool host) { return std::exchange(hostMemory, host); }

HostMemory::HostMemory() : wasHost_(UseHostMemory(true)) {}

HostMemory::~HostMemory() { UseHostMemory(wasHost_); }

PoolUsage Pool::Usage() const { return {chain.count + PageBlocks().size(), accounts.bytes}; }

size_t Pool::PeakBytes() const { return accounts.peak; }

uint64_t Pool::Allocations() const { return accounts.allocations; }

void Pool::FailNth(uint64_t n) { accounts.faults = {.spared = n - 1, .toFail = 1}; }

void Pool::FailFromNth(uint64_t n) { accounts.faults = {.spared = n - 1, .toFail = UINT64_MAX}; }

void Pool::FailLargerThan(size_t bytes) { accounts.faults = {.largest = bytes}; }

void Pool::StopFailing() { accounts.faults = {}; }

uint64_t Pool::Failures() const { return accounts.failures; }

void Pool::DescribeBlocksSince(uint64_t allocations) const {
  const auto describe = [&](void* address, const Block& block) {
    if (block.serial <= allocations) return;
    std::fprintf(stderr, "live: %zu bytes at %p\n", block.size, address);
    if (__asan_describe_address) __asan_describe_address(address);
  };
  ForEachChained(describe);
  for (const auto& [address, block] : PageBlocks()) describe(address, block);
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
