// The parts of AddressSanitizer's interface that the sandbox uses. They are null in a build without it.
#pragma once

#include <cstddef>

extern "C" {
// Called just before leaving a stack, with the bounds of the one to be entered;
// __sanitizer_finish_switch_fiber must follow first thing on the new stack. A null fakeStack says
// that the stack being left will not be resumed, so that its fake frames can be freed.
[[gnu::weak]] void __sanitizer_start_switch_fiber(void** fakeStack, const void* bottom, size_t size);
[[gnu::weak]] void __sanitizer_finish_switch_fiber(void* fakeStack, const void** oldBottom, size_t* oldSize);
[[gnu::weak]] void __asan_poison_memory_region(const volatile void* address, size_t size);
[[gnu::weak]] void __asan_unpoison_memory_region(const volatile void* address, size_t size);
[[gnu::weak]] void __asan_describe_address(void* address);
[[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, size_t),
                                                            void (*onFree)(const volatile void*));
[[gnu::weak]] size_t __sanitizer_get_allocated_size(const volatile void* block);
[[gnu::weak]] int __sanitizer_get_ownership(const volatile void* block);
}
