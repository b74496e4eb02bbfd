// An image view with its bound text drawn over the picture, centred unless ATTR_CAPTION_X and _Y place it.
#pragma once

#include "gui/text/label.h"
#include "gui/widgets/image_view/image_view.h"

class CLabeledImageView : public CImageView {
 public:
  explicit CLabeledImageView(CElement& parent);

  CLabel* GetLabel() const { return label_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(const TypedValue& value) override;

 private:
  static constexpr int CENTERED = -1;

  CLabel* label_;
  int labelX_ = CENTERED;
  int labelY_ = CENTERED;
};
