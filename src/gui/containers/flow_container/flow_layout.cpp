#include "gui/containers/flow_container/flow_layout.h"

#include <algorithm>

#include "gui/containers/layouts/axis_geometry.h"

void CFlowLayout::PlaceItems(CElement& container) {
  int x = spacing_.marginX;
  int y = spacing_.marginY;
  int rowHeight = 0;
  for (CElement* child : container.Children()) {
    if (!child->IsVisible()) continue;
    if (container.GetWidth() < x + child->GetWidth() + spacing_.gapX) {
      x = spacing_.marginX;
      y += spacing_.gapY + std::exchange(rowHeight, 0);
    }
    MoveElement(child, x, y);
    rowHeight = std::max(rowHeight, child->GetHeight());
    x += child->GetWidth() + spacing_.gapX;
  }
}

void CFlowLayout::FollowDrag(CElement& item) {
  KeepInside(item, AXIS_HORIZONTAL, spacing_.marginX);
  KeepInside(item, AXIS_VERTICAL, spacing_.marginY);
  SwapWithPassedItems(item, AXIS_HORIZONTAL);
}
