#include "gui/widgets/edit_box/edit_range.h"

EditRange::EditRange(const RangeData& range, ValueKind kind)
    : signBit_(IsSignedKind(kind) ? uint64_t{1} << 63 : 0),
      minimum_(Ordered(ExtendToKind(range.minimum, kind))),
      maximum_(Ordered(ExtendToKind(range.maximum, kind))),
      step_(range.step) {}

bool EditRange::IsInEditRange(uint64_t value) const { return Ordered(value) >= minimum_ && Ordered(value) <= maximum_; }

uint64_t EditRange::StepEditValue(uint64_t value, Direction direction) const {
  const uint64_t from = Ordered(value);
  if (direction == Direction::UP) return from <= maximum_ && maximum_ - from >= step_ ? value + step_ : value;
  return from >= minimum_ && from - minimum_ >= step_ ? value - step_ : value;
}

uint64_t EditRange::SnapEditValue(uint64_t value) const {
  return step_ == 0 ? value : value - (Ordered(value) - minimum_) % step_;
}
