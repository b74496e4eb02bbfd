// Tries the runtime library, which the sandbox replaces with the host's, and the board's stand-ins for stock services.
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/module_entry.h"

namespace {

// Keeps the compiler from working a call out for itself.
template <typename T>
T Opaque(T value) {
  asm volatile("" : "+m"(value));
  return value;
}

struct Static {
  std::u16string text = u"a text too long for the small-string buffer";
  ~Static() { DebugPrint("runtime: destroyed %s\n", text); }
} constructed;

bool MovesAndFillsEveryOverlap() {
  constexpr size_t SPAN = 80, LONGEST = 150;
  for (size_t to = 0; to < SPAN; to += 3) {
    for (size_t size = 0; size < LONGEST; ++size) {
      uint8_t moved[SPAN + LONGEST], filled[SPAN + LONGEST] = {};
      std::iota(std::begin(moved), std::end(moved), 0);
      std::memmove(moved + to, moved + SPAN / 2, Opaque(size));
      std::memset(filled + to, 0xA5, Opaque(size));
      for (size_t i = 0; i < sizeof(moved); ++i) {
        const bool inside = i - to < size;
        if (moved[i] != (inside ? i - to + SPAN / 2 : i) || filled[i] != (inside ? 0xA5 : 0)) return false;
      }
    }
  }
  return true;
}

bool Allocates() {
  auto* block = static_cast<char*>(Opaque(std::calloc(3, 5)));
  std::memcpy(block, "kept", 4);
  block = static_cast<char*>(Opaque(std::realloc(block, 5000)));
  const bool sound = reinterpret_cast<uintptr_t>(block) % 16 == 0 && std::strcmp(block, "kept") == 0;
  std::free(block);
  return sound && !Opaque(std::malloc(Opaque(SIZE_MAX - 8))) && !Opaque(std::calloc(Opaque(SIZE_MAX / 2 + 2), 2));
}

bool Sorts() {
  for (int count = 0; count < 40; ++count) {
    std::vector<int> numbers(count);
    for (int i = 0; i < count; ++i) numbers[i] = (i + 1) * 37 % 23;
    std::qsort(numbers.data(), count, sizeof(int),
               [](const void* a, const void* b) { return *static_cast<const int*>(a) - *static_cast<const int*>(b); });
    if (!std::ranges::is_sorted(numbers)) return false;
  }
  return true;
}

bool Jumps() {
  static std::jmp_buf target;
  switch (setjmp(target)) {
    case 0: std::longjmp(target, 0);
    case 1: std::longjmp(target, 7);
    case 7: return true;
    default: return false;
  }
}

bool Calculates() {
  return std::floor(Opaque(-1.5)) == -2 && std::ceil(Opaque(1.25f)) == 2 && std::lround(Opaque(-2.5)) == -3 &&
         std::round(Opaque(0.49999999999999994)) == 0 && std::abs(std::sin(Opaque(M_PI / 6)) - 0.5) < 1e-12;
}

bool ServesProtectedVariables() {
  constexpr uint64_t VALUE = 0x1234;
  WriteNvram(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE, VARIABLE_BS_RT, BytesOf(VALUE));
  return ReadNvramValue<uint64_t>(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE) == VALUE &&
         AsciiFromBytes(GetVariableAlloc(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE)).starts_with("en-US;fr-FR;de-DE") &&
         !IsError(WriteNvram(u"PlatformLang", EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, BytesOf("ja-JP")));
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  DebugPrint("results: memory %d, allocation %d, sorting %d, jumps %d, maths %d, variables %d\n",
             MovesAndFillsEveryOverlap(), Allocates(), Sorts(), Jumps(), Calculates(), ServesProtectedVariables());
  return EFI_SUCCESS;
}
