// Places items left to right, in rows that wrap at the container's width. They can be dragged along the rows.
#pragma once

#include "gui/containers/layouts/drag_layout.h"

class CFlowLayout final : public CDragLayout {
 public:
  struct Spacing {
    int marginX = 0;
    int marginY = 0;
    int gapX = 0;
    int gapY = 0;
  };

  // A change shows with the element's next Relayout.
  void SetSpacing(const Spacing& spacing) { spacing_ = spacing; }
  // The visible items by their X alone, whatever their row.
  std::vector<CElement*> GetFocusOrder() const { return SortVisible(Items(), AXIS_HORIZONTAL); }

 private:
  void PlaceItems(CElement& container) override;
  void FollowDrag(CElement& item) override;

  Spacing spacing_;
};
