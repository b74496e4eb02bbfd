// A scrolling row of widgets, such as the tab bar.
#pragma once

#include "gui/containers/layouts/linear_layout.h"
#include "gui/containers/list_container.h"

class CHorizontalListContainer final : public CListContainer {
 public:
  static constexpr ClassTag CLASS_TAG = ClassTagOf(u"CHorizontalListContainer");

  explicit CHorizontalListContainer(CElement& parent);

  // ATTR_LIST_START_OFFSET, ATTR_LIST_SPACING, ATTR_ACTIVATE_ON_MOVE and ATTR_NO_WRAP.
  void ApplyAttributes(AttributeList attributes) override;
  // The arrows, Home and End.
  bool OnKey(ActionCode action) override;
  void OnNotify(Notification code) override;

 private:
  bool Step(Direction direction);

  CLinearLayout* layout_;
  bool activateOnMove_ = false;
  bool wraps_ = true;
};
