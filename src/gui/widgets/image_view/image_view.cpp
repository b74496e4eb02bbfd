#include "gui/widgets/image_view/image_view.h"

CImageView::CImageView(CElement& parent)
    : CLeafWidget(parent), image_(GetInnerElement()->AddElement()), overlay_(GetInnerElement()->AddElement()) {}

void CImageView::ApplyAttributes(AttributeList attributes) {
  CLeafWidget::ApplyAttributes(attributes);
  if (const kit::Color background = AppearanceOf(LOOK_NORMAL).backgroundColor) ShowBackground(image_, background);
}

void CImageView::UpdateAppearance() {
  if (GetState() == WIDGET_GREYED) return;
  AppearanceOf(LOOK_NORMAL).image.ShowOn(image_);
  if (!IsHovered() || !AppearanceOf(LOOK_HOVER).image.ShowOn(overlay_)) HideImage(overlay_);
}

void CImageView::OnWidthChanged() {
  CLeafWidget::OnWidthChanged();
  for (CElement* layer : {image_, overlay_}) layer->SetWidth(GetInnerElement()->GetWidth());
}

void CImageView::OnHeightChanged() {
  CLeafWidget::OnHeightChanged();
  for (CElement* layer : {image_, overlay_}) layer->SetHeight(GetInnerElement()->GetHeight());
}
