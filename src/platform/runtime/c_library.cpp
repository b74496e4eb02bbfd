// The string and sorting functions that the C libraries and the compiler's own code call.
#include <cstddef>
#include <cstdint>

namespace {

void SwapBytes(uint8_t* a, uint8_t* b, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = a[i];
    a[i] = b[i];
    b[i] = byte;
  }
}

}  // namespace

extern "C" {

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length]) ++length;
  return length;
}

int strncmp(const char* a, const char* b, size_t limit) {
  for (; limit > 0; ++a, ++b, --limit) {
    if (*a != *b || !*a) return static_cast<uint8_t>(*a) - static_cast<uint8_t>(*b);
  }
  return 0;
}

int strcmp(const char* a, const char* b) { return strncmp(a, b, SIZE_MAX); }

char* strchr(const char* text, int character) {
  for (; *text != static_cast<char>(character); ++text) {
    if (!*text) return nullptr;
  }
  return const_cast<char*>(text);
}

char* strstr(const char* text, const char* wanted) {
  for (const size_t length = strlen(wanted); strncmp(text, wanted, length) != 0; ++text) {
    if (!*text) return nullptr;
  }
  return const_cast<char*>(text);
}

// Shell sort: it needs no memory and no recursion.
void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  const auto at = [&](size_t index) { return static_cast<uint8_t*>(base) + index * size; };
  for (size_t gap = count; gap > 1;) {
    gap = gap / 3 + 1;
    for (size_t next = gap; next < count; ++next) {
      for (size_t i = next; i >= gap && compare(at(i - gap), at(i)) > 0; i -= gap) SwapBytes(at(i - gap), at(i), size);
    }
  }
}

// What std::popcount becomes on the baseline processor.
int __popcountdi2(uint64_t bits) {
  int count = 0;
  for (; bits != 0; bits &= bits - 1) ++count;
  return count;
}

}  // extern "C"
