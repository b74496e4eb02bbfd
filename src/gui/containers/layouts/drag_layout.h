// The base of the layouts whose items the user rearranges by dragging. The dragged item has a slot, the place that it
// drops into; when it passes the middle of a neighbour, that one moves into the slot and leaves its own place instead.
#pragma once

#include <vector>

#include "gui/core/element.h"
#include "gui/core/trackers.h"

class CDragLayout : public CLayout {
 public:
  ~CDragLayout() override;

  void Relayout(CElement& container) final;
  void OnChildAdded(CElement& container, CElement& child) override;
  void OnChildRemoved(CElement& container, CElement& child) override;

  // On the release: puts the dragged item, if there is one, into its slot.
  void Drop();
  // The item that the pointer holds now, if any.
  CElement* GetDraggedItem() const;

 protected:
  virtual void PlaceItems(CElement& container) = 0;
  // After each move of the dragged item.
  virtual void FollowDrag(CElement& item) = 0;

  // Keeps the item `margin` away from both ends of its parent.
  static void KeepInside(CElement& item, Axis axis, int margin);
  void KeepInLineWithSlot(CElement& item, Axis axis);
  void SwapWithPassedItems(CElement& item, Axis axis);
  // The visible ones, by their position along the axis.
  static std::vector<CElement*> SortVisible(std::span<CElement* const> items, Axis axis);

 private:
  struct Watch {
    CElement* item;
    Ref<CPendingCallback> callback;
  };

  void OnItemChanged(CElement& item);
  int SlotAlong(Axis axis) const { return axis == AXIS_HORIZONTAL ? slotX_ : slotY_; }
  CElement* FindPassedItem(const CElement& item, Axis axis, int sign) const;

  std::vector<Watch> watches_;
  WeakElement dragged_;
  int slotX_ = 0, slotY_ = 0;
  int lastX_ = 0, lastY_ = 0;
};
