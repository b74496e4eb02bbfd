// Finds secrets left in freed memory, where the next owner of a block could read them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace sandbox {

// While it lasts, counts the blocks that are freed with one of the secrets still in them. The secrets are byte views
// that must outlive the watch. Only one watch can be active at a time.
class FreedSecretWatch {
 public:
  explicit FreedSecretWatch(std::initializer_list<std::span<const uint8_t>> secrets);
  FreedSecretWatch(const FreedSecretWatch&) = delete;
  FreedSecretWatch& operator=(const FreedSecretWatch&) = delete;
  ~FreedSecretWatch();

  int Copies() const { return copies_; }

 private:
  static constexpr size_t MAX_SECRETS = 4;

  static void OnFree(const volatile void* block);

  std::array<std::span<const uint8_t>, MAX_SECRETS> secrets_ = {};
  int copies_ = 0;
};

}  // namespace sandbox
