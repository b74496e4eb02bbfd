/*
 * Hooks into AddressSanitizer's free and searches each freed block for the secrets of the active
 * watch, which the hook finds through a shared pointer.
 */
#include "sandbox/host/freed_secrets.h"

#include <algorithm>
#include <cstring>

#include "sandbox/host/fail.h"
#include "sandbox/host/sanitizer.h"

namespace sandbox {
namespace {

FreedSecretWatch* watch = nullptr;

void IgnoreAllocation(const volatile void*, size_t) {}

}  // namespace

FreedSecretWatch::FreedSecretWatch(std::initializer_list<std::span<const uint8_t>> secrets) {
  if (watch || secrets.size() > MAX_SECRETS) Fail("FreedSecretWatch: one watch of at most %zu secrets", MAX_SECRETS);
  // The hook function is a weak symbol, null when the sanitizer is not linked in.
  if (!__sanitizer_install_malloc_and_free_hooks) Fail("FreedSecretWatch: needs AddressSanitizer");
  std::ranges::copy(secrets, secrets_.begin());
  // AddressSanitizer takes only a few hooks, and never gives one back.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(IgnoreAllocation, OnFree) != 0;
  if (!installed) Fail("FreedSecretWatch: the free hook was refused");
  watch = this;
}

FreedSecretWatch::~FreedSecretWatch() { watch = nullptr; }

void FreedSecretWatch::OnFree(const volatile void* freed) {
  // The hook outlives every watch, so it must do nothing between them.
  if (!watch) return;
  const void* block = const_cast<const void*>(freed);
  const size_t size = __sanitizer_get_allocated_size(block);
  for (const std::span<const uint8_t> secret : watch->secrets_) {
    // Unused slots are empty, and memmem would find an empty secret in any block.
    if (!secret.empty() && memmem(block, size, secret.data(), secret.size())) {
      ++watch->copies_;
      // A block counts once, however many secrets it holds.
      return;
    }
  }
}

}  // namespace sandbox
