// A horizontal line in the normal text colour, two pixels thick, below the middle of the widget.
#pragma once

#include "gui/core/widget.h"

class CSeparator : public CWidget {
 public:
  explicit CSeparator(CElement& parent);

  void ApplyAttributes(AttributeList attributes) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CElement* line_;
};
