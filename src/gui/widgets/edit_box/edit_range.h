// The arithmetic of editing a number within a range. Values are 64-bit patterns, signed when the kind is.
#pragma once

#include "gui/core/typed_value.h"

class EditRange {
 public:
  enum class Direction { UP, DOWN };

  EditRange(const RangeData& range, ValueKind kind);

  bool IsInEditRange(uint64_t value) const;
  // Unchanged when the step would pass the limit.
  uint64_t StepEditValue(uint64_t value, Direction direction) const;
  // Rounds a value of the range down to the minimum plus a whole number of steps.
  uint64_t SnapEditValue(uint64_t value) const;

 private:
  // Flipping the sign bit lets signed values be compared and subtracted as unsigned ones. It is its own inverse.
  uint64_t Ordered(uint64_t value) const { return value ^ signBit_; }

  uint64_t signBit_;
  uint64_t minimum_;  // both limits are Ordered
  uint64_t maximum_;
  uint64_t step_;
};
