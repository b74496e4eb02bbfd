#include "gui/widgets/common/icon_text_widget.h"

namespace {

constexpr uint8_t SELECTED_BACKGROUND_ALPHA = 0x14;

}  // namespace

CIconTextWidget::CIconTextWidget(CElement& parent)
    : CLeafWidget(parent),
      icon_(GetInnerElement()->AddElement()),
      textElement_(GetInnerElement()->AddElement()),
      label_(textElement_->Add<CLabel>()) {
  label_->SetFontSize(ScaleY(DEFAULT_FONT_SIZE));
  CElement* label = label_->GetElement();
  label->SetForegroundColor(DEFAULT_TEXT_COLOR);
  label->SetAutoSizeBoth(true);
  label->SetAutoSizeHeight(true);
  GetElement()->SetFocusable(true);
}

void CIconTextWidget::ApplyAttributes(AttributeList attributes) {
  CLeafWidget::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    if (!ApplyOwnAttribute(attribute)) ApplyLabelAttribute(attribute);
  }
  ApplyFontTo(label_);
  AdoptElementBackground();

  CElement* label = label_->GetElement();
  if (labelBackground_ == 0) labelBackground_ = label->GetBackgroundColor();
  textAlpha_ = textElement_->GetAlpha();
  label->SetSize(GetElement()->GetWidth() - label->GetMarginX(), GetElement()->GetHeight());
}

void CIconTextWidget::ApplyLabelAttribute(const AttributeRecord& attribute) {
  CElement* label = label_->GetElement();
  switch (attribute.id) {
    case ATTR_TEXT_ALIGN:
      label->SetHAlign(attribute.Align());
      label_->SetHorizontalAlignment(attribute.Align());
      break;
    case ATTR_TEXT_VALIGN: label->SetVAlign(attribute.Align()); break;
    case ATTR_AUTO_SIZE: label->SetAutoSizeBoth(attribute.Flag()); break;
    case ATTR_LABEL_X:
      // As the margin too, or an alignment would move the label back to the edge.
      label->SetMarginX(attribute.Int());
      label->SetX(attribute.Int());
      break;
    case ATTR_VALUE_AUTO_SIZE: textElement_->SetAutoSizeBoth(attribute.Flag()); break;
    case ATTR_ICON_SIZE: icon_->SetSize(attribute.Int(), attribute.Int()); break;
    case ATTR_TEXT_WIDTH:
      textWidth_ = attribute.Int();
      GetElement()->SetWidth(textWidth_);
      break;
    case ATTR_ICON_PLACEMENT: iconPlacement_ = static_cast<IconPlacement>(attribute.Byte()); break;
    case ATTR_LABEL_BACKGROUND: labelBackground_ = attribute.Color(); break;
    case ATTR_LABEL_BACKGROUND_FOCUSED: focusedLabelBackground_ = attribute.Color(); break;
    default: break;
  }
}

void CIconTextWidget::OnSelectionChanged() {
  CLeafWidget::OnSelectionChanged();
  UpdateAppearance();
}

void CIconTextWidget::OnWidthChanged() {
  CLeafWidget::OnWidthChanged();
  textElement_->SetWidth(GetInnerElement()->GetWidth());
}

void CIconTextWidget::OnHeightChanged() {
  CLeafWidget::OnHeightChanged();
  textElement_->SetHeight(GetInnerElement()->GetHeight());
}

bool CIconTextWidget::HasIcon() const {
  for (size_t look = 0; look < LOOK_COUNT; ++look) {
    if (AppearanceOf(static_cast<Look>(look)).icon.IsSet()) return true;
  }
  return false;
}

void CIconTextWidget::FitToText(std::u16string_view text) {
  CElement* label = label_->GetElement();
  label->SetWidth(textWidth_);
  label_->SetText(text);
  textElement_->SetWidth(label->GetWidth());
  GetElement()->SetWidth(label->GetWidth());
}

void CIconTextWidget::FitToTextAndIcon(std::u16string_view text) {
  CElement* label = label_->GetElement();
  label->SetWidth(textWidth_);
  label_->SetText(text);
  const int iconRoom = HasIcon() ? icon_->GetWidth() + ICON_GAP + 2 * ICON_EDGE : 0;
  GetElement()->SetWidth(label->GetWidth() + iconRoom);
  if (HasIcon()) PlaceIconBesideText();
}

void CIconTextWidget::ShowTextWithinBounds(std::u16string_view text) {
  label_->SetText(text);
  CElement* label = label_->GetElement();
  const int room = textElement_->GetWidth() - label->GetMarginX();
  if (room > 0 && label->GetWidth() > room) label->SetWidth(room);
}

void CIconTextWidget::PlaceIconBesideText() {
  CElement* label = label_->GetElement();
  textElement_->SetWidth(label->GetMarginX() + label->GetWidth());
  const bool iconFirst = iconPlacement_ == ICON_BEFORE_TEXT;
  CElement* first = iconFirst ? icon_ : textElement_;
  CElement* second = iconFirst ? textElement_ : icon_;
  first->SetX(ICON_EDGE);
  second->SetX(first->GetWidth() + ICON_GAP);

  const int height = GetElement()->GetHeight();
  // A text that wraps to more lines than the widget has room for shows those that fit.
  if (height > 0 && label->GetHeight() > height) label->SetHeight(height);
  label->SetY(height / 2 - label->GetHeight() / 2);
  if (icon_->GetHeight() < height) icon_->SetY(height / 2 - icon_->GetHeight() / 2);
}

void CIconTextWidget::ShowGround(Look look) {
  const bool onlySelected = IsOnlySelected(look);
  if (onlySelected) look = LOOK_FOCUSED;

  const Appearance& appearance = AppearanceOf(look);
  if (!appearance.image.ShowOn(textElement_)) {
    if (look == LOOK_NORMAL) HideImage(textElement_);
    if (onlySelected && appearance.backgroundColor != 0) {
      ShowBackground(GetElement(), kit::WithAlpha(appearance.backgroundColor, SELECTED_BACKGROUND_ALPHA));
    } else {
      ShowBackgroundOf(look);
    }
  }

  if (look == LOOK_NORMAL || look == LOOK_HOVER) {
    ShowBackground(label_->GetElement(), labelBackground_);
  } else if (look != LOOK_GREYED && focusedLabelBackground_ != 0) {
    ShowBackground(label_->GetElement(), focusedLabelBackground_);
  }
}

void CIconTextWidget::ShowIcon(Look look) {
  if (iconPlacement_ == ICON_NONE) return;
  // One that starts out greyed or focused would otherwise have a gap where its only icon belongs.
  if (!AppearanceOf(look).icon.ShowOn(icon_) && !icon_->GetDrawImage()) AppearanceOf(LOOK_NORMAL).icon.ShowOn(icon_);
}

void CIconTextWidget::ShowTextAlpha(uint8_t alpha) {
  if (alpha != textElement_->GetAlpha()) textElement_->SetAlpha(alpha);
}
