// A prompt or a read-only value as one label. A click reports EVENT_FOCUS_REQUEST.
#pragma once

#include "gui/text/label.h"
#include "gui/widgets/common/leaf_widget.h"

class CTextItem : public CLeafWidget {
 public:
  explicit CTextItem(CElement& parent);

  CLabel* GetLabel() const { return label_; }
  CElement* GetContentElement() override { return label_->GetElement(); }
  int GetMinimumHeight() const { return minimumHeight_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(const TypedValue& value) override;
  void UpdateAppearance() override;

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void ShowText(std::u16string_view text);
  void FitToLabel();

  CLabel* label_;
  int minimumHeight_ = 0;
  bool centred_ = false;  // within the minimum height
};
