#include "gui/widgets/separator/separator.h"

#include "gui/core/effect_control.h"

namespace {

constexpr int THICKNESS = 2;

}  // namespace

CSeparator::CSeparator(CElement& parent)
    : CWidget(parent), line_(GetInnerElement()->Add<CEffectControl>(EffectStyle::BAR)->GetElement()) {}

void CSeparator::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  const kit::Color color = AppearanceOf(LOOK_NORMAL).textColor;
  line_->SetForegroundColor(color != 0 ? color : kit::WHITE);
}

void CSeparator::OnWidthChanged() {
  CWidget::OnWidthChanged();
  line_->SetWidth(GetInnerElement()->GetWidth());
}

void CSeparator::OnHeightChanged() {
  CWidget::OnHeightChanged();
  line_->SetHeight(THICKNESS);
  line_->SetY(GetInnerElement()->GetHeight() / 2);
}
