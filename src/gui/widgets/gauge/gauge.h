// A round dial, 200 pixels across, for values from 0 to 900: ticks and numbers over a background picture, two picture
// layers that turn as needles, and the value as text. Angles run clockwise from three o'clock; the needles' pictures
// point up.
#pragma once

#include "gui/core/widget.h"
#include "gui/text/label.h"

class CGauge : public CWidget {
 public:
  explicit CGauge(CElement& parent);

  CLabel* GetLabel() const { return label_; }
  CElement* GetLayerA() const { return layerA_; }
  CElement* GetLayerB() const { return layerB_; }
  CElement* GetContentElement() override { return GetElement(); }

  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(const TypedValue& value) override;

  void Paint(CSurface& surface) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CElement* layerA_;
  CElement* layerB_;
  CLabel* label_;
  int startAngle_ = 0;
  int endAngle_ = 0;
};
