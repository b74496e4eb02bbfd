// A scrolling list, vertical or horizontal, whose items the user drags into another order. Plus moves the focused
// item one place towards the start, and minus towards the end.
//
// Its value is a TypedValue::Order, which gives the items their ids. Every release of the pointer in the list reports
// EVENT_CLICK with the ids in their present order, changed or not; so does every move by a key.
#pragma once

#include "gui/containers/list_container.h"
#include "gui/containers/reorder_list_container/reorder_layout.h"

class CReorderListContainer final : public CListContainer {
 public:
  static constexpr ClassTag CLASS_TAG{u"CReorderListContainer"};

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

  CReorderLayout* layout_;
};
