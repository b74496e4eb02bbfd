#include "sandbox/host/fibre.h"

#include <sys/mman.h>

#include <utility>

#include "sandbox/host/fail.h"
#include "sandbox/host/sanitizer.h"

// swapcontext would cost a system call for each switch, and ASan warns of it.
extern "C" void SandboxSwitchStack(void** save, void* load);
asm(R"(
  .pushsection .text
  .type SandboxSwitchStack, @function
SandboxSwitchStack:
  push %rbp; push %rbx; push %r12; push %r13; push %r14; push %r15
  mov %rsp, (%rdi)
  mov %rsi, %rsp
  pop %r15; pop %r14; pop %r13; pop %r12; pop %rbx; pop %rbp
  ret
  .popsection
)");

namespace sandbox {
namespace {

// Far more than firmware has, because instrumented frames are several times as large.
constexpr size_t STACK_SIZE = 2 << 20;
constexpr size_t GUARD_SIZE = 64 << 10;
constexpr size_t SAVED_REGISTERS = 6;

Fibre* resumed;

}  // namespace

Fibre::Fibre(std::function<void()> body) : body_(std::move(body)) {
  void* memory = mmap(nullptr, STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (memory == MAP_FAILED) Fail("no memory for a stack");
  mprotect(memory, GUARD_SIZE, PROT_NONE);
  stack_ = static_cast<std::byte*>(memory);

  // The first switch "returns" into Main, below a null return address at which stack traces end.
  void** top = reinterpret_cast<void**>(stack_ + STACK_SIZE);
  top[-2] = reinterpret_cast<void*>(&Fibre::Main);
  stackPointer_ = top - 2 - SAVED_REGISTERS;
}

Fibre::~Fibre() {
  if (__asan_unpoison_memory_region) __asan_unpoison_memory_region(stack_, STACK_SIZE);
  munmap(stack_, STACK_SIZE);
}

void Fibre::Resume() {
  resumed = this;
  void* fakeStack = nullptr;
  if (__sanitizer_start_switch_fiber) __sanitizer_start_switch_fiber(&fakeStack, stack_, STACK_SIZE);
  SandboxSwitchStack(&callerStackPointer_, stackPointer_);
  if (__sanitizer_finish_switch_fiber) __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
}

void Fibre::Yield() {
  void* fakeStack = nullptr;
  if (__sanitizer_start_switch_fiber) {
    __sanitizer_start_switch_fiber(finished_ ? nullptr : &fakeStack, callerStack_, callerStackSize_);
  }
  SandboxSwitchStack(&stackPointer_, callerStackPointer_);
  if (__sanitizer_finish_switch_fiber) __sanitizer_finish_switch_fiber(fakeStack, &callerStack_, &callerStackSize_);
}

void Fibre::Main() {
  Fibre& self = *resumed;
  if (__sanitizer_finish_switch_fiber) {
    __sanitizer_finish_switch_fiber(nullptr, &self.callerStack_, &self.callerStackSize_);
  }
  self.body_();
  self.finished_ = true;
  self.Yield();
}

}  // namespace sandbox
