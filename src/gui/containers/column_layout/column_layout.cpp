#include "gui/containers/column_layout/column_layout.h"

#include "gui/core/element.h"

namespace {

// Packing from the right has a margin and a gap of its own.
constexpr int RIGHT_MARGIN = 10;
constexpr int LEFTWARD_GAP = 15;

kit::IntRect BoundsOf(const CElement* element) {
  return kit::IntRect::FromSize(element->GetX(), element->GetY(), element->GetWidth(), element->GetHeight());
}

const kit::IntRect* FindCollision(const kit::IntRect& place, std::span<const kit::IntRect> taken) {
  const auto found = std::ranges::find_if(taken, [&](const kit::IntRect& other) { return other.Intersects(place); });
  return found == taken.end() ? nullptr : &*found;
}

}  // namespace

void CColumnLayout::Relayout(CElement& container) {
  const std::vector<CElement*> children = ChildrenInLayoutOrder(container);
  std::vector<kit::IntRect> taken;
  std::vector<CElement*> movable;
  for (CElement* child : children) {
    child->IsLayoutExempt() ? taken.push_back(BoundsOf(child)) : movable.push_back(child);
  }
  if (mode_ == PACK_FROM_BOTTOM_RIGHT) std::ranges::reverse(movable);

  for (CElement* child : movable) {
    const kit::IntRect place = FindPlace(container, *child, taken);
    if (place.left != child->GetX()) child->SetX(place.left);
    if (place.top != child->GetY()) child->SetY(place.top);
    taken.push_back(place);
  }
  contentHeight_ = MeasureContentHeight(children);
}

kit::IntRect CColumnLayout::FindPlace(const CElement& container, const CElement& child,
                                      std::span<const kit::IntRect> taken) const {
  const int width = child.GetWidth();
  const int height = child.GetHeight();
  const bool leftward = mode_ == PACK_FROM_BOTTOM_RIGHT;
  int x = leftward ? container.GetWidth() - RIGHT_MARGIN - width : startX_;
  int y = leftward ? container.GetHeight() - height : startY_;

  while (const kit::IntRect* blocker = FindCollision(kit::IntRect::FromSize(x, y, width, height), taken)) {
    x = leftward ? blocker->left - width - LEFTWARD_GAP : blocker->right + gapX_;
    if (leftward ? x < 0 : x + width > container.GetWidth()) {
      x = startX_;
      y = blocker->bottom + gapY_;
    }
  }
  return kit::IntRect::FromSize(x, y, width, height);
}

int CColumnLayout::MeasureContentHeight(std::span<CElement* const> children) const {
  if (children.empty() || !children.front()->IsVisible()) return 0;
  int top = children.front()->GetY();
  int bottom = top;
  for (const CElement* child : children) {
    if (!child->IsVisible()) break;
    top = std::min(top, child->GetY());
    bottom = std::max(bottom, child->GetY() + child->GetHeight());
  }
  return top == bottom ? 0 : bottom - top + 2 * startY_;
}
