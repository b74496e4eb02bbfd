// Shows a number as a filled bar, in whole percent of a maximum.
#pragma once

#include "gui/core/widget.h"

class CProgressBar : public CWidget {
 public:
  explicit CProgressBar(CElement& parent);

  CElement* GetBarElement() const { return bar_; }
  CElement* GetContentElement() override { return GetElement(); }

  // A maximum of 0, which it has at first, counts as 100. It holds for later values too.
  void SetValue(const TypedValue& value, uint32_t maximum);
  void SetValue(const TypedValue& value) override;
  void ApplyAttributes(AttributeList attributes) override;
  void SetState(WidgetState state) override;
  void UpdateAppearance() override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void FillBar();

  CElement* bar_;
  uint32_t maximum_ = 0;
};
