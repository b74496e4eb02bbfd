// What the compiler and the standard library call where a hosted program would throw or abort. An invalid opcode hands
// over to the platform's exception handler, which reports the address.
#include <bits/functexcept.h>

#include <cstdlib>

#include "platform/heap.h"

namespace std {

void __throw_bad_alloc() { StopOutOfMemory(); }
void __throw_bad_array_new_length() { StopOutOfMemory(); }
void __throw_length_error(const char*) { StopOutOfMemory(); }
void __throw_bad_function_call() { __builtin_trap(); }
void __throw_logic_error(const char*) { __builtin_trap(); }
void __throw_out_of_range(const char*) { __builtin_trap(); }
void __throw_out_of_range_fmt(const char*, ...) { __builtin_trap(); }
void terminate() noexcept { __builtin_trap(); }

}  // namespace std

extern "C" {

void abort() { __builtin_trap(); }
void __cxa_pure_virtual() { __builtin_trap(); }
void __cxa_throw_bad_array_new_length() { StopOutOfMemory(); }

}  // extern "C"
