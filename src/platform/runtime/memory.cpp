// The C library's block functions. Every picture on the screen passes through them, so they move 64 bytes a turn; the
// string instructions would do as well on a processor, but an emulator runs those byte by byte.
#include <cstddef>
#include <cstdint>

namespace {

using Vector = uint64_t __attribute__((vector_size(16), aligned(1), may_alias));
using Word = uint64_t __attribute__((aligned(1), may_alias));

// Its members have alignment 1 and may alias, so it can be laid over bytes of whatever type at
// whatever address.
struct __attribute__((may_alias)) Line {
  Vector a, b, c, d;
};

// Loads everything before it stores anything, so the two units may overlap.
template <size_t SIZE>
[[gnu::always_inline]] inline void MoveUnit(uint8_t* to, const uint8_t* from) {
  if constexpr (SIZE == sizeof(Line)) {
    const auto* source = reinterpret_cast<const Line*>(from);
    auto* target = reinterpret_cast<Line*>(to);
    const Vector a = source->a, b = source->b, c = source->c, d = source->d;
    target->a = a, target->b = b, target->c = c, target->d = d;
  } else if constexpr (SIZE == sizeof(Word)) {
    *reinterpret_cast<Word*>(to) = *reinterpret_cast<const Word*>(from);
  } else {
    *to = *from;
  }
}

// Advances the caller's pointers and leaves size below SIZE, so that the next smaller unit carries
// on where this one stopped.
template <size_t SIZE>
[[gnu::always_inline]] inline void MoveUpwards(uint8_t*& to, const uint8_t*& from, size_t& size) {
  for (; size >= SIZE; to += SIZE, from += SIZE, size -= SIZE) MoveUnit<SIZE>(to, from);
}

// Works from the end, so the pointers stay put and size alone marks what remains. Of 100 bytes,
// one Line moves 36 to 99, four Words move 4 to 35, and single bytes move 3 down to 0.
template <size_t SIZE>
[[gnu::always_inline]] inline void MoveDownwards(uint8_t* to, const uint8_t* from, size_t& size) {
  for (; size >= SIZE; size -= SIZE) MoveUnit<SIZE>(to + size - SIZE, from + size - SIZE);
}

}  // namespace

extern "C" {

void* memmove(void* destination, const void* source, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  // The subtraction is unsigned, so one comparison finds the case where the target starts inside
  // the source and an upward copy would overwrite bytes not yet read. With size 100, a target 16
  // bytes above the source gives 16 and goes downwards; one 16 bytes below wraps to a huge number
  // and goes upwards. Size 0 takes the first branch and moves nothing.
  if (reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from) >= size) {
    MoveUpwards<sizeof(Line)>(to, from, size);
    MoveUpwards<sizeof(Word)>(to, from, size);
    MoveUpwards<1>(to, from, size);
  } else {
    MoveDownwards<sizeof(Line)>(to, from, size);
    MoveDownwards<sizeof(Word)>(to, from, size);
    MoveDownwards<1>(to, from, size);
  }
  return destination;
}

void* memcpy(void* destination, const void* source, size_t size) { return memmove(destination, source, size); }

void* memset(void* destination, int value, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  // The cast keeps only the low byte, and the multiplication repeats it in all eight: 0xAB becomes
  // 0xABABABABABABABAB.
  const uint64_t word = static_cast<uint8_t>(value) * 0x0101010101010101ull;
  const Vector vector = {word, word};
  for (; size >= sizeof(Line); to += sizeof(Line), size -= sizeof(Line)) {
    auto* line = reinterpret_cast<Line*>(to);
    line->a = line->b = line->c = line->d = vector;
  }
  for (; size >= sizeof(Word); to += sizeof(Word), size -= sizeof(Word)) *reinterpret_cast<Word*>(to) = word;
  while (size-- > 0) *to++ = static_cast<uint8_t>(value);
  return destination;
}

int memcmp(const void* first, const void* second, size_t size) {
  const auto* a = static_cast<const uint8_t*>(first);
  const auto* b = static_cast<const uint8_t*>(second);
  for (; size > 0; ++a, ++b, --size) {
    // The bytes are unsigned, so 0x80 ranks above 0x7F.
    if (*a != *b) return *a - *b;
  }
  return 0;
}

void* memchr(const void* block, int value, size_t size) {
  for (const auto* byte = static_cast<const uint8_t*>(block); size > 0; ++byte, --size) {
    if (*byte == static_cast<uint8_t>(value)) return const_cast<uint8_t*>(byte);
  }
  return nullptr;
}

}  // extern "C"
