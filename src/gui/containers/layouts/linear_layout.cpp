#include "gui/containers/layouts/linear_layout.h"

#include "gui/containers/layouts/axis_geometry.h"

void CLinearLayout::Relayout(CElement& container) {
  int position = startOffset_;
  for (CElement* child : ChildrenInLayoutOrder(container)) {
    if (!child->IsVisible() || child->IsLayoutExempt()) continue;
    MoveAlong(orientation_, child, position);
    position += SizeAlong(orientation_, child) + spacing_;
  }
  // Hiding or removing the last child moves no other, so nothing else would tell of it.
  container.AutoSize();
}
