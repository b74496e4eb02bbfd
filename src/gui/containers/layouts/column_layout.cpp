/*
 * Flows children into rows by trial placement. Relayout first gathers the rectangles of the exempt
 * children, then asks FindPlace for a spot for each of the others and adds the result to the same
 * list, so later children avoid earlier ones. The content height is measured last, from the final
 * positions.
 */
#include "gui/containers/layouts/column_layout.h"

#include <algorithm>
#include <vector>

#include "gui/containers/layouts/axis_geometry.h"

namespace {

// Packing from the bottom right is for the row of buttons in a dialog, which has its own distances.
constexpr int BUTTON_ROW_MARGIN = 10;
constexpr int BUTTON_ROW_GAP = 15;

kit::IntRect BoundsOf(const CElement* element) {
  return kit::IntRect::FromSize(element->GetX(), element->GetY(), element->GetWidth(), element->GetHeight());
}

// Gives the earliest match in `taken`, not the nearest, or null when the place is free. The
// pointer goes into the caller's storage, so Relayout appends only after FindPlace has returned.
const kit::IntRect* FindCollision(const kit::IntRect& candidate, std::span<const kit::IntRect> taken) {
  const auto hit = std::ranges::find_if(taken, [&](const kit::IntRect& rect) { return rect.Intersects(candidate); });
  return hit == taken.end() ? nullptr : &*hit;
}

}  // namespace

// With a negative gap a child would never get clear of the one that blocks it.
void CColumnLayout::SetHorizontalGap(int gap) { horizontalGap_ = std::max(gap, 0); }
void CColumnLayout::SetVerticalGap(int gap) { verticalGap_ = std::max(gap, 0); }

void CColumnLayout::Relayout(CElement& container) {
  std::vector<kit::IntRect> taken;
  // All exempt children are gathered before any placing, so one late in the order also blocks
  // those ahead of it.
  for (const CElement* child : container.Children()) {
    if (child->IsLayoutExempt()) taken.push_back(BoundsOf(child));
  }

  const bool backward = packing_ == Packing::FROM_BOTTOM_RIGHT;
  // From the bottom right, the last child is placed first and gets the rightmost place, so a row
  // still reads in child order.
  for (CElement* child = backward ? container.GetLastChild() : container.GetFirstChild(); child;
       child = backward ? child->GetPrevSibling() : child->GetNextSibling()) {
    if (child->IsLayoutExempt()) continue;
    const kit::IntRect place = FindPlace(container, *child, taken);
    MoveElement(child, place.left, place.top);
    taken.push_back(place);
  }
  contentHeight_ = MeasureContentHeight(container);
}

kit::IntRect CColumnLayout::FindPlace(const CElement& container, const CElement& child,
                                      std::span<const kit::IntRect> taken) const {
  const bool backward = packing_ == Packing::FROM_BOTTOM_RIGHT;
  const int width = child.GetWidth();
  const int height = child.GetHeight();
  int x = backward ? container.GetWidth() - BUTTON_ROW_MARGIN - width : startX_;
  int y = backward ? container.GetHeight() - height : startY_;

  // Jumps past one blocker at a time. With width 200, gaps of 5 and children 90 wide and 20 high,
  // the third tries x 0, 95 and 190; 190 + 90 exceeds 200, so it wraps to x 0, y 25. A child too
  // wide for the container is still placed.
  while (const kit::IntRect* blocker = FindCollision(kit::IntRect::FromSize(x, y, width, height), taken)) {
    x = backward ? blocker->left - width - BUTTON_ROW_GAP : blocker->right + horizontalGap_;
    if (backward ? x < 0 : x + width > container.GetWidth()) {
      x = startX_;
      y = blocker->bottom + verticalGap_;
    }
  }
  return kit::IntRect::FromSize(x, y, width, height);
}

int CColumnLayout::MeasureContentHeight(const CElement& container) const {
  const CElement* child = container.GetFirstChild();
  // Starting from the first child's own Y, not 0, keeps the top margin from counting twice. With
  // start Y 8 and rows at 8 to 28 and 33 to 53, the result is 45 + 16 = 61.
  int top = child ? child->GetY() : 0;
  int bottom = top;
  for (; child && child->IsVisible(); child = child->GetNextSibling()) {
    top = std::min(top, child->GetY());
    bottom = std::max(bottom, child->GetY() + child->GetHeight());
  }
  return bottom == top ? 0 : bottom - top + 2 * startY_;
}
