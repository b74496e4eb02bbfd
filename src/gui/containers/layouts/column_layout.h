// Packs an element's children into rows: each takes the first place where it overlaps none before it. Layout-exempt
// children stay where they are and block their space; hidden ones keep theirs.
#pragma once

#include <span>

#include "gui/core/layout.h"
#include "kit/geometry.h"

class CColumnLayout final : public CLayout {
 public:
  enum class Packing { FROM_TOP_LEFT, FROM_BOTTOM_RIGHT };

  // A change shows with the element's next Relayout. The start Y is also the margin below the last row.
  void SetStartX(int x) { startX_ = x; }
  void SetStartY(int y) { startY_ = y; }
  void SetHorizontalGap(int gap);
  void SetVerticalGap(int gap);
  void SetPacking(Packing packing) { packing_ = packing; }

  // With both margins, as of the last layout. It counts the children up to the first hidden one.
  int GetContentHeight() const { return contentHeight_; }

  void Relayout(CElement& container) override;

 private:
  kit::IntRect FindPlace(const CElement& container, const CElement& child, std::span<const kit::IntRect> taken) const;
  int MeasureContentHeight(const CElement& container) const;

  int startX_ = 0;
  int startY_ = 0;
  int horizontalGap_ = 0;
  int verticalGap_ = 0;
  int contentHeight_ = 0;
  Packing packing_ = Packing::FROM_TOP_LEFT;
};
