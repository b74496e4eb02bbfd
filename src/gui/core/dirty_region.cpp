#include "gui/core/dirty_region.h"

void DirtyRegion::Add(kit::IntRect area, const kit::IntRect& screen) {
  area = area.Intersection(screen);
  if (area.IsEmpty()) return;

  // Each join can make the area overlap one that it did not before, so the search starts again.
  for (size_t index = 0; index < count_;) {
    if (!areas_[index].Intersects(area)) {
      ++index;
      continue;
    }
    area = area.Union(areas_[index]);
    if (area == areas_[index]) return;  // It was dirty already.
    areas_[index] = areas_[--count_];
    index = 0;
  }

  if (count_ == CAPACITY) {
    count_ = 0;
    area = screen;
  }
  areas_[count_++] = area;
}

bool DirtyRegion::Covers(const kit::IntRect& area) const {
  for (const kit::IntRect& dirty : Areas()) {
    if (dirty.Contains(area)) return true;
  }
  return false;
}
