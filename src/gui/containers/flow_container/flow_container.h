// A box of widgets in wrapping rows, which the user can rearrange by dragging. The focus order follows.
#pragma once

#include "gui/containers/container.h"
#include "gui/containers/flow_container/flow_layout.h"

class CFlowContainer final : public CContainer {
 public:
  explicit CFlowContainer(CElement& parent);

  // ATTR_LAYOUT_START_* are the margins, ATTR_LAYOUT_GAP_* the gaps.
  void ApplyAttributes(AttributeList attributes) override;
  CElement* GetContentElement() override { return box_; }

  void OnPointerUp(const PointerEvent& event) override;
  // The arrows, Home and End move along the focus order, without wrapping.
  bool OnKey(ActionCode action) override;
  void OnNotify(Notification code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CElement* box_;
  CFlowLayout* layout_;
};
