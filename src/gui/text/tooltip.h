// A white box that sizes itself around its text. It starts hidden; its users place, show and hide its element.
#pragma once

#include <string_view>

#include "gui/text/label.h"

class CToolTip : public CControl {
 public:
  explicit CToolTip(CElement& parent);

  void SetToolTipText(std::u16string_view text);
  CLabel* GetLabel() const { return label_; }

  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;

 private:
  CLabel* label_;
};
