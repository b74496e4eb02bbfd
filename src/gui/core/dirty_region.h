// The areas of the screen that must be composited again. No two of them overlap, so that no translucent layer is
// blended twice and no pixel is copied twice.
#pragma once

#include <array>
#include <span>

#include "kit/geometry.h"

class DirtyRegion {
 public:
  static constexpr size_t CAPACITY = 40;

  // Joins the area with those it overlaps. One area too many makes the whole screen dirty.
  void Add(kit::IntRect area, const kit::IntRect& screen);
  void Clear() { count_ = 0; }
  // Whether one of the areas holds all of this one.
  bool Covers(const kit::IntRect& area) const;
  std::span<const kit::IntRect> Areas() const { return {areas_.data(), count_}; }

 private:
  std::array<kit::IntRect, CAPACITY> areas_;
  size_t count_ = 0;
};
