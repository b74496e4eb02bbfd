// The interface through which an element hands the placing of its children to a layout object:
//
//   layout_ = content->SetLayout(MakeRef<CLinearLayout>());
//
// The parameters (spacing, orientation, ...) are each layout class's own.
#pragma once

#include <span>
#include <vector>

#include "platform/ref.h"

class CElement;

class CLayout : public RefCounted {
 public:
  // Places the children. It is the element that calls this; everyone else calls the element's Relayout or RunLayout,
  // which keep the children's moves from starting the layout again, and honour a DeferredLayout.
  virtual void Relayout(CElement& container) = 0;

  // A control was created under the container. By default: AppendItem, then the container's Relayout.
  virtual void OnChildAdded(CElement& container, CElement& child);
  // The child is unlinked but still alive, and has already left Items(). By default: the container's Relayout.
  virtual void OnChildRemoved(CElement& container, CElement& child);

  // The items remember the children's order, which BringToFront disturbs. Only children of the container belong here.
  void AppendItem(CElement* child) { items_.push_back(child); }
  void RemoveItem(CElement* child);
  std::span<CElement* const> Items() const { return items_; }
  // Puts the container's children back into the order of the items, then lays them out.
  void ApplyChildOrder(CElement& container);

 protected:
  // The items where all children are items, so that a child which is brought to the front does not move.
  std::vector<CElement*> ChildrenInLayoutOrder(const CElement& container) const;

 private:
  std::vector<CElement*> items_;
};

// For the length of a scope, holds back the element's layout and auto-sizing, and then runs each once if it was asked
// for. Without one, adding or resizing n rows lays the list out n times.
class DeferredLayout {
 public:
  explicit DeferredLayout(CElement* element);
  DeferredLayout(const DeferredLayout&) = delete;
  DeferredLayout& operator=(const DeferredLayout&) = delete;
  ~DeferredLayout();

 private:
  Ref<CElement> element_;
};
