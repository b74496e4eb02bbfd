#include "gui/containers/layouts/drag_layout.h"

#include <algorithm>

#include "gui/containers/layouts/axis_geometry.h"
#include "gui/core/widget.h"

namespace {

bool IsBeingDragged(const CElement* item) {
  CWidget* widget = WidgetOf(item);
  return widget && widget->GetDragTracker().IsActive();
}

}  // namespace

CDragLayout::~CDragLayout() {
  for (const Watch& watch : watches_) watch.callback->Cancel();
}

void CDragLayout::Relayout(CElement& container) {
  // The dragged item is the last child for now, and the others are no longer in the order of their places.
  if (!dragged_ || !IsBeingDragged(dragged_)) PlaceItems(container);
}

void CDragLayout::OnChildAdded(CElement& container, CElement& child) {
  child.SetAcceptsPointer(true);
  child.SetLayoutExempt(true);
  const auto callback = MakeRef<CPendingCallback>([this, &child] { OnItemChanged(child); });
  child.AddObserver(callback, ELEMENT_EVENT_X | ELEMENT_EVENT_Y);
  watches_.push_back({&child, callback});
  // The child's control is still under construction, so it is made draggable at the end of the pass.
  callback->Trigger();
  CLayout::OnChildAdded(container, child);
}

void CDragLayout::OnChildRemoved(CElement& container, CElement& child) {
  const auto watch = std::ranges::find(watches_, &child, &Watch::item);
  if (watch != watches_.end()) {
    watch->callback->Cancel();
    child.RemoveObserver(watch->callback);
    watches_.erase(watch);
  }
  child.SetAcceptsPointer(false);
  child.SetLayoutExempt(false);
  if (CWidget* widget = WidgetOf(&child)) widget->SetDraggable(false);
  if (dragged_ == &child) dragged_ = nullptr;
  container.Relayout();
}

// A press brings the item to the front, which is heard of here before the first move.
void CDragLayout::OnItemChanged(CElement& item) {
  if (CWidget* widget = WidgetOf(&item)) widget->SetDraggable(true);
  if (!IsBeingDragged(&item)) return;

  if (dragged_ == &item) {
    FollowDrag(item);
  } else {
    dragged_ = &item;
    slotX_ = item.GetX();
    slotY_ = item.GetY();
  }
  lastX_ = item.GetX();
  lastY_ = item.GetY();
}

CElement* CDragLayout::GetDraggedItem() const {
  return dragged_ && IsBeingDragged(dragged_) ? dragged_.Get() : nullptr;
}

void CDragLayout::Drop() {
  if (CElement* item = std::exchange(dragged_, nullptr)) MoveElement(item, slotX_, slotY_);
}

void CDragLayout::KeepInside(CElement& item, Axis axis, int margin) {
  const int highest = SizeAlong(axis, item.GetParent()) - margin - SizeAlong(axis, &item);
  MoveAlong(axis, &item, std::max(std::min(PositionAlong(axis, &item), highest), margin));
}

void CDragLayout::KeepInLineWithSlot(CElement& item, Axis axis) { MoveAlong(axis, &item, SlotAlong(axis)); }

// One report of the pointer may pass several items. Taking them one by one keeps their order among themselves.
void CDragLayout::SwapWithPassedItems(CElement& item, Axis axis) {
  const int travel = PositionAlong(axis, &item) - (axis == AXIS_HORIZONTAL ? lastX_ : lastY_);
  if (travel == 0) return;
  while (CElement* passed = FindPassedItem(item, axis, travel > 0 ? 1 : -1)) {
    const int x = std::exchange(slotX_, passed->GetX());
    const int y = std::exchange(slotY_, passed->GetY());
    MoveElement(passed, x, y);
  }
}

// The nearest to the slot, on the side that `sign` gives. An item that is not yet half out of its slot passes none.
CElement* CDragLayout::FindPassedItem(const CElement& item, Axis axis, int sign) const {
  const int slot = SlotAlong(axis);
  const int position = PositionAlong(axis, &item);
  const int size = SizeAlong(axis, &item);
  if (sign * (position - slot) < size / 2) return nullptr;

  const int frontEdge = sign > 0 ? position + size : position;
  CElement* nearest = nullptr;
  for (CElement* other : item.GetParent()->Children()) {
    const int start = PositionAlong(axis, other);
    const int middle = start + SizeAlong(axis, other) / 2;
    if (other == &item || !other->IsVisible() || sign * (start - slot) <= 0 || sign * (middle - frontEdge) > 0)
      continue;
    if (!nearest || sign * (start - PositionAlong(axis, nearest)) < 0) nearest = other;
  }
  return nearest;
}

std::vector<CElement*> CDragLayout::SortVisible(std::span<CElement* const> items, Axis axis) {
  std::vector<CElement*> sorted;
  const auto position = [axis](const CElement* item) { return PositionAlong(axis, item); };
  for (CElement* item : items) {
    if (item->IsVisible()) sorted.insert(std::ranges::upper_bound(sorted, position(item), {}, position), item);
  }
  return sorted;
}
