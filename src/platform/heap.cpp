#include "platform/heap.h"

#include <cstring>

#include "platform/firmware.h"
#include "platform/pool.h"

namespace {

constexpr size_t RESERVE_SIZE = 256 * 1024;
constexpr size_t RESERVE_ALIGNMENT = 16;
constexpr UINTN STOP_MESSAGE_MICROSECONDS = 5'000'000;

// Handed out from the front, and whole again once every block has come back.
alignas(RESERVE_ALIGNMENT) uint8_t reserve[RESERVE_SIZE];
size_t reserveUsed;
size_t reserveBlocks;

void* AllocateFromReserve(size_t size) {
  const ScopedTpl lock(TPL_HIGH_LEVEL);
  if (size >= RESERVE_SIZE - reserveUsed) return nullptr;
  void* block = reserve + reserveUsed;
  reserveUsed += (size / RESERVE_ALIGNMENT + 1) * RESERVE_ALIGNMENT;
  ++reserveBlocks;
  return std::memset(block, 0, size);
}

}  // namespace

void* HeapAllocate(size_t size) {
  if (void* block = AllocateZeroedBootPool(size)) return block;
  if (void* block = AllocateFromReserve(size)) return block;
  StopOutOfMemory();
}

void HeapFree(void* block) {
  if (!IsHeapReserveBlock(block)) return FreeBootPool(block);
  const ScopedTpl lock(TPL_HIGH_LEVEL);
  if (--reserveBlocks == 0) reserveUsed = 0;
}

bool IsHeapReserveBlock(const void* block) {
  return reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(reserve) < RESERVE_SIZE;
}

void StopOutOfMemory() {
  if (auto* console = SystemTable()->ConOut) {
    console->OutputString(console, u"\r\nOut of memory. The system will restart; unsaved changes are discarded.\r\n");
  }
  BootServices()->Stall(STOP_MESSAGE_MICROSECONDS);
  for (;;) RuntimeServices()->ResetSystem(EfiResetCold, EFI_OUT_OF_RESOURCES, 0, nullptr);
}
