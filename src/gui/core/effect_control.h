// A line or a fading bar in the element's foreground colour.
#pragma once

#include "gui/core/control.h"

enum class EffectStyle : uint32_t {
  EDGE_LINE = 0,  // a hairline along the bottom, or the right edge when vertical
  BAR = 1,        // fills the element
  FADE_FROM_RIGHT = 4,
  FADE_FROM_LEFT = 5,
  FADE_FROM_CENTER = 6,
};

class CEffectControl : public CControl {
 public:
  enum class Orientation { HORIZONTAL, VERTICAL };

  CEffectControl(CElement& parent, EffectStyle style, Orientation orientation = Orientation::HORIZONTAL);

  void Paint(CSurface& surface) override;

 private:
  EffectStyle style_;
  Orientation orientation_;
};
