// Stacks the title and the child nodes of a tree node, clear of the node's arrow.
#pragma once

#include "gui/core/layout.h"

class CTreeLayout final : public CLayout {
 public:
  static constexpr int ARROW_WIDTH = 20;

  // A change shows with the element's next Relayout. The top padding is also kept free below the last row.
  void SetIndent(int indent) { indent_ = indent; }
  void SetTopPadding(int padding) { topPadding_ = padding; }
  void SetSpacing(int spacing) { spacing_ = spacing; }

  // As of the last layout.
  int GetContentHeight() const { return contentHeight_; }

  void Relayout(CElement& container) override;

 private:
  int indent_ = 0;
  int topPadding_ = 0;
  int spacing_ = 0;
  int contentHeight_ = 0;
};
