#include "gui/widgets/common/leaf_widget.h"

void CLeafWidget::SetState(WidgetState state) {
  CWidget::SetState(state);
  if (state != WIDGET_HIDDEN) UpdateAppearance();
}

void CLeafWidget::OnPointerLeave(const PointerEvent& event) {
  // A widget that was greyed under the pointer must not come back hovered.
  if (!IsActive() && !IsHovered()) return;
  CWidget::OnPointerLeave(event);
  UpdateAppearance();
}

void CLeafWidget::OnFocusLost() {
  CWidget::OnFocusLost();
  UpdateAppearance();
}

void CLeafWidget::AdoptElementBackground() {
  kit::Color& background = AppearanceOf(LOOK_NORMAL).backgroundColor;
  if (background == 0) background = GetElement()->GetBackgroundColor();
}

void CLeafWidget::ShowBackgroundOf(Look look) {
  const kit::Color color = AppearanceOf(look).backgroundColor;
  if (color != 0 || look == LOOK_NORMAL) ShowBackground(GetElement(), color);
}

void CLeafWidget::ShowGreyedAsFaded(CElement* element) const {
  constexpr uint8_t FADED = 0x66, SOLID = 0xFF;
  const uint8_t alpha = GetState() == WIDGET_GREYED ? FADED : SOLID;
  if (alpha != element->GetAlpha()) element->SetAlpha(alpha);
}

void CLeafWidget::ShowTextColor(CElement* element, kit::Color color) {
  if (color != 0 && color != element->GetForegroundColor()) element->SetForegroundColor(color);
}

void CLeafWidget::ShowBackground(CElement* element, kit::Color color) {
  if (color != element->GetBackgroundColor()) element->SetBackgroundColor(color);
}

void CLeafWidget::HideImage(CElement* element) {
  if (element->GetDrawImage()) element->SetDrawImage(false);
}
