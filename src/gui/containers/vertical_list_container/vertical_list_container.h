// A scrolling column of widgets, whose keyboard navigation keeps the focused one in view.
#pragma once

#include "gui/containers/layouts/linear_layout.h"
#include "gui/containers/list_container.h"

class CVerticalListContainer final : public CListContainer {
 public:
  static constexpr ClassTag CLASS_TAG = ClassTagOf(u"CVerticalListContainer");

  explicit CVerticalListContainer(CElement& parent);

  // ATTR_LIST_START_OFFSET and ATTR_LIST_SPACING.
  void ApplyAttributes(AttributeList attributes) override;
  // Up, Down, Page Up, Page Down, Home, End and ACTION_SCROLL_TO_END.
  bool OnKey(ActionCode action) override;
  void OnNotify(Notification code) override;

 private:
  // The row to bring into view and the edge of the view that it goes to.
  struct Placement {
    const CElement* row;
    ScrollEdge edge;
  };

  void Step(Direction direction);
  Placement PlaceBelow(const CElement* target);
  void RevealBelow(const CElement* target);
  // Gives what can take the focus at that end.
  CElement* ScrollToEnd(Direction direction);
  void VisitLastItem();
  void PageUp();
  void PageDown();
  void FocusFirstInView();
  void RevealCurrentFocus();

  CLinearLayout* layout_;
};
