#include "gui/widgets/labeled_image_view/labeled_image_view.h"

namespace {

constexpr int CAPTION_FONT_SIZE = 9;
constexpr int INITIAL_CAPTION_WIDTH = 50;
// The caption is centred in a width this much less than the picture's.
constexpr int CENTERING_TRIM = 3;

}  // namespace

CLabeledImageView::CLabeledImageView(CElement& parent)
    : CImageView(parent), label_(CImageView::GetContentElement()->Add<CLabel>()) {}

void CLabeledImageView::ApplyAttributes(AttributeList attributes) {
  CImageView::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    if (attribute.id == ATTR_CAPTION_X) labelX_ = attribute.Int();
    if (attribute.id == ATTR_CAPTION_Y) labelY_ = attribute.Int();
  }

  CElement* label = label_->GetElement();
  if (const kit::Color background = AppearanceOf(LOOK_NORMAL).backgroundColor) ShowBackground(label, background);
  label_->SetFontSize(GetFontSize() != 0 ? GetFontSize() : ScaleY(CAPTION_FONT_SIZE));
  label->SetAutoSizeBoth(true);
  label->SetWidth(INITIAL_CAPTION_WIDTH);
  label->SetForegroundColor(kit::WHITE);
}

void CLabeledImageView::SetValue(const TypedValue& value) {
  CImageView::SetValue(value);
  if (!value.IsText()) return;

  label_->SetText(value.AsText());
  CElement* label = label_->GetElement();
  const CElement* inner = GetInnerElement();
  if (labelX_ == CENTERED && labelY_ == CENTERED) {
    label->SetPosition((inner->GetWidth() - CENTERING_TRIM) / 2 - label->GetWidth() / 2,
                       inner->GetHeight() / 2 - label->GetHeight() / 2);
  } else {
    label->SetPosition(labelX_, labelY_);
  }
}
