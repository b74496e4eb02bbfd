// The base of the containers whose content scrolls: a scroll view fills the inner element, which is the view.
#pragma once

#include "gui/containers/container.h"
#include "gui/containers/scroll_view/scroll_view.h"

class CListContainer : public CContainer {
 public:
  CElement* GetContentElement() override { return content_; }
  CScrollView* GetScrollView() const { return scrollView_; }
  // Shows the list from its start.
  void ResetListScroll();
  // Ends any slide or fling and moves the content at once.
  void ScrollBy(int dy);

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CListContainer(CElement& parent, Axis scrollAxis);

  static ScrollEdge EdgeTowards(Direction direction) {
    return direction == Direction::FORWARD ? EDGE_TRAILING : EDGE_LEADING;
  }
  // ATTR_LIST_SPACING in pixels, which is also the distance that scrolling keeps from the view's edge.
  int SpacingAlong(Axis axis) const;
  // Whether the item is part of the content and sticks out of the view at that edge.
  bool IsBeyondEdge(const CElement* item, Axis axis, ScrollEdge edge) const;
  void SlideTo(const CElement* item, Axis axis, ScrollEdge edge, int margin);
  // SlideTo when IsBeyondEdge.
  void Reveal(const CElement* item, Axis axis, ScrollEdge edge, int margin);
  // Home and End of the lists that go by the focus order. False when that has no enabled entry.
  bool FocusEndOfOrder(Axis axis, ScrollEdge edge);

 private:
  void HaltScrolling();

  CScrollView* scrollView_;
  CElement* content_;
};
