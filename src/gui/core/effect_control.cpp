#include "gui/core/effect_control.h"

namespace {

std::optional<kit::RadialGradient> GradientFor(EffectStyle style, kit::Color color, float width, float height) {
  switch (style) {
    case EffectStyle::FADE_FROM_RIGHT: return {{{width, height / 2}, width, color, kit::TRANSPARENT}};
    case EffectStyle::FADE_FROM_LEFT: return {{{0, height / 2}, width, color, kit::WithAlpha(color, 0)}};
    case EffectStyle::FADE_FROM_CENTER: return {{{width / 2, height / 2}, width / 2, color, kit::TRANSPARENT}};
    default: return std::nullopt;
  }
}

}  // namespace

CEffectControl::CEffectControl(CElement& parent, EffectStyle style, Orientation orientation)
    : CControl(parent), style_(style), orientation_(orientation) {}

void CEffectControl::Paint(CSurface& surface) {
  kit::Rect area = kit::ToRect({0, 0, surface.Width(), surface.Height()});
  if (area.IsEmpty()) return;

  const kit::Color color = GetElement()->GetForegroundColor();
  const auto gradient = GradientFor(style_, color, area.Width(), area.Height());
  if (style_ == EffectStyle::EDGE_LINE) {
    if (orientation_ == Orientation::VERTICAL) {
      area.left = area.right - 1;
    } else {
      area.top = area.bottom - 1;
    }
  } else if (style_ != EffectStyle::BAR && !gradient) {
    return;
  }
  surface.GetCanvas().DrawRect(area, {.color = color, .gradient = gradient});
}
