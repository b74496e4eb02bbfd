// Stacks an element's children along one axis. Hidden and layout-exempt children take no room.
#pragma once

#include "gui/core/layout.h"
#include "gui/core/trackers.h"

class CLinearLayout final : public CLayout {
 public:
  explicit CLinearLayout(Axis orientation) : orientation_(orientation) {}

  // A change shows with the element's next Relayout.
  void SetOrientation(Axis orientation) { orientation_ = orientation; }
  void SetStartOffset(int offset) { startOffset_ = offset; }
  void SetSpacing(int spacing) { spacing_ = spacing; }

  void Relayout(CElement& container) override;

 private:
  Axis orientation_;
  int startOffset_ = 0;
  int spacing_ = 0;
};
