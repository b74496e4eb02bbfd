// What stands behind `new` and the standard containers. Without exceptions they cannot report a failure, so when the
// pool refuses they draw on a reserve inside the image, and when that is spent too the machine stops cleanly.
#pragma once

#include <cstddef>

// Zeroed, never null.
void* HeapAllocate(size_t size);
// Accepts null.
void HeapFree(void* block);
// Whether the block came from the reserve and not from the pool.
bool IsHeapReserveBlock(const void* block);

// Says on the console that memory ran out, waits for it to be read and restarts the machine. Writes nothing to NVRAM.
[[noreturn]] void StopOutOfMemory();
