// Where something sits along one axis: an element in its parent, or a text in its label.
#pragma once

#include <cstdint>

enum Alignment : uint8_t {
  ALIGN_START = 0,  // left or top
  ALIGN_CENTER = 1,
  ALIGN_END = 2,   // right or bottom
  ALIGN_NONE = 3,  // an element stays where it was put; a text starts at the start
};

// How much of the room that is left over lies before the thing aligned.
constexpr int AlignedOffset(Alignment alignment, int spare) {
  return alignment == ALIGN_CENTER ? spare / 2 : alignment == ALIGN_END ? spare : 0;
}
