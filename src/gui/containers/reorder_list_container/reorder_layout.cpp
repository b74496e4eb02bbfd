/*
 * Lays out visible items in child order, and after a drag turns their positions back into an
 * order. The base calls PlaceItems while nothing is dragged and FollowDrag for each move.
 */
#include "gui/containers/reorder_list_container/reorder_layout.h"

#include "gui/containers/layouts/axis_geometry.h"

void CReorderLayout::PlaceItems(CElement& container) {
  int position = startOffset_;
  extent_ = 0;
  for (CElement* child : container.Children()) {
    if (!child->IsVisible()) continue;
    MoveAlong(orientation_, child, position);
    position += SizeAlong(orientation_, child);
    // Leaves out the spacing after the last item: offset 5, sizes 20 and 30 and spacing 3 give 58
    // + 5 = 63.
    extent_ = position + startOffset_;
    position += spacing_;
  }
}

void CReorderLayout::FollowDrag(CElement& item) {
  KeepInLineWithSlot(item, CrossAxis(orientation_));
  KeepInside(item, orientation_, startOffset_);
  // Comes after the clamping, so passing is judged by where the item really ends up.
  SwapWithPassedItems(item, orientation_);
  if (onDragMove_) onDragMove_();
}

void CReorderLayout::ComputeOrder() {
  const std::vector<CElement*> sorted = SortVisible(Items(), orientation_);
  // A copy, since the loop below changes Items(). With A, hidden B and C, and C now ahead of A, it
  // becomes C, B, A.
  std::vector<CElement*> order(Items().begin(), Items().end());
  auto next = sorted.begin();
  for (CElement*& item : order) {
    if (item->IsVisible()) item = *next++;
  }
  for (CElement* item : order) {
    RemoveItem(item);
    AppendItem(item);
  }
}
