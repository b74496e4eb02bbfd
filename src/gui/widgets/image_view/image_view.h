// A picture or a plain coloured box, with an optional second picture laid over it under the pointer.
#pragma once

#include "gui/widgets/common/leaf_widget.h"

class CImageView : public CLeafWidget {
 public:
  explicit CImageView(CElement& parent);

  // The element that shows the picture.
  CElement* GetContentElement() override { return image_; }
  CElement* GetOverlayElement() const { return overlay_; }

  void ApplyAttributes(AttributeList attributes) override;
  void UpdateAppearance() override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CElement* image_;
  CElement* overlay_;
};
