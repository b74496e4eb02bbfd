// A packing layout: each child goes to the first free place along a row, and a row that is full continues below.
// Children that are exempt from the layout stay where they are and the others flow around them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "gui/core/layout.h"
#include "kit/geometry.h"

// Any value but PACK_FROM_BOTTOM_RIGHT packs from the top left.
enum PackingMode : uint32_t { PACK_FROM_TOP_LEFT = 0, PACK_FROM_BOTTOM_RIGHT = 3 };

class CColumnLayout final : public CLayout {
 public:
  static constexpr int NOT_MEASURED = -1;

  // In pixels. They take effect with the next Relayout. Start Y is also the margin above and below the content.
  void SetStartX(int x) { startX_ = x; }
  void SetStartY(int y) { startY_ = y; }
  void SetHorizontalGap(int gap) { gapX_ = std::max(gap, 0); }
  void SetVerticalGap(int gap) { gapY_ = std::max(gap, 0); }
  void SetMode(PackingMode mode) { mode_ = mode; }

  // Of the children up to the first hidden one, as of the last Relayout.
  int GetContentHeight() const { return contentHeight_; }

  void Relayout(CElement& container) override;

 private:
  kit::IntRect FindPlace(const CElement& container, const CElement& child, std::span<const kit::IntRect> taken) const;
  int MeasureContentHeight(std::span<CElement* const> children) const;

  int startX_ = 0;
  int startY_ = 0;
  int gapX_ = 0;
  int gapY_ = 0;
  int contentHeight_ = NOT_MEASURED;
  PackingMode mode_ = PACK_FROM_TOP_LEFT;
};
