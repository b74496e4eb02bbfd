#include "gui/containers/tree_node_container/tree_layout.h"

#include "gui/containers/layouts/axis_geometry.h"

void CTreeLayout::Relayout(CElement& container) {
  const CElement* first = container.GetFirstChild();
  const int top = first && first->IsVisible() ? topPadding_ : 0;
  int bottom = top;
  int y = topPadding_;
  for (CElement* child : container.Children()) {
    if (!child->IsVisible()) continue;
    MoveElement(child, indent_ + ARROW_WIDTH, y);
    bottom = y + child->GetHeight();
    y = bottom + spacing_;
  }
  contentHeight_ = bottom == top ? 0 : bottom - top + 2 * topPadding_;
}
