// A scrolling list, vertical or horizontal, whose items the user drags into another order. Plus moves the focused
// item one place towards the start, and minus towards the end.
//
// Its value is a TypedValue::Order, which gives the items their ids. Every release of the pointer in the list reports
// EVENT_CLICK with the ids in their present order, changed or not; so does every move by a key.
//
// An item that is dragged against an end of the view scrolls the list for as long as it is held there.
#pragma once

#include "gui/containers/list_container.h"
#include "gui/containers/reorder_list_container/reorder_layout.h"
#include "gui/core/animation.h"

class CReorderListContainer final : public CListContainer {
 public:
  static constexpr ClassTag CLASS_TAG = ClassTagOf(u"CReorderListContainer");

  explicit CReorderListContainer(CElement& parent);

  // ATTR_LIST_*. Without a direction the list is vertical.
  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(const TypedValue& value) override;

  void OnPointerUp(const PointerEvent& event) override;
  bool OnKey(ActionCode action) override;
  void OnNotify(Notification code) override;
  void OnWidthChanged() override { FitParts(); }
  void OnHeightChanged() override { FitParts(); }

 private:
  Axis GetAxis() const { return layout_->GetOrientation(); }
  void FitParts();
  void Step(Direction direction);
  bool MoveFocusedItem(Direction direction);
  void ReportOrder();
  void OnAnimationStep(uint32_t id, double value) override;

  CReorderLayout* layout_;
  CAnimation edgeScroll_;
};
