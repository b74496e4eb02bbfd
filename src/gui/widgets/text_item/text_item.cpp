#include "gui/widgets/text_item/text_item.h"

namespace {

constexpr int DEFAULT_LABEL_WIDTH = 300;

}  // namespace

CTextItem::CTextItem(CElement& parent) : CLeafWidget(parent), label_(GetInnerElement()->Add<CLabel>()) {
  label_->SetFontSize(ScaleY(DEFAULT_FONT_SIZE));
  label_->SetVerticalAlignment(ALIGN_START);
  CElement* label = label_->GetElement();
  label->SetAutoSizeHeight(true);
  label->SetWidth(DEFAULT_LABEL_WIDTH);
  label->SetForegroundColor(DEFAULT_TEXT_COLOR);
}

void CTextItem::ApplyAttributes(AttributeList attributes) {
  CLeafWidget::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    switch (attribute.id) {
      case ATTR_TEXT_ALIGN: label_->SetHorizontalAlignment(attribute.Align()); break;
      case ATTR_TEXT_VALIGN:
        label_->SetVerticalAlignment(attribute.Align());
        centred_ = attribute.Align() == ALIGN_CENTER;
        break;
      case ATTR_MIN_HEIGHT: minimumHeight_ = attribute.Int(); break;
      case ATTR_ONE_LINE: label_->SetMultiLine(!attribute.Flag()); break;
      default: break;
    }
  }
  ApplyFontTo(label_);

  const CElement* outer = GetElement();
  CElement* label = label_->GetElement();
  if (const kit::Color background = AppearanceOf(LOOK_NORMAL).backgroundColor) ShowBackground(label, background);
  AdoptElementBackground();
  label->SetAutoSizeHeight(outer->GetAutoSizeHeight());
  label->SetAutoSizeWidth(outer->GetAutoSizeWidth());
  if (!label->GetAutoSizeHeight()) minimumHeight_ = outer->GetHeight();
}

void CTextItem::SetValue(const TypedValue& value) {
  CLeafWidget::SetValue(value);
  if (!value.IsEmpty()) ShowText(FormatValue(value, GetValueKind()).value_or(u""));
  FitToLabel();
}

// Every refresh of a page comes through here, and setting a size lays the enclosing list out even when it is the same.
void CTextItem::ShowText(std::u16string_view text) {
  CElement* label = label_->GetElement();
  if (!text.empty() && minimumHeight_ != 0 && !label->GetAutoSizeHeight()) {
    if (label->GetHeight() != minimumHeight_) label->SetHeight(minimumHeight_);
    if (GetElement()->GetHeight() != minimumHeight_) GetElement()->SetHeight(minimumHeight_);
  }
  label_->SetText(text);
}

void CTextItem::FitToLabel() {
  CElement* outer = GetElement();
  CElement* label = label_->GetElement();
  const bool hasText = !label_->GetText().empty();
  if (label->GetAutoSizeHeight()) {
    const bool grows = label->GetHeight() > minimumHeight_;
    const int height = !hasText ? 0 : grows ? label->GetHeight() + 2 * GetContentOffsetY() : minimumHeight_;
    if (height != outer->GetHeight()) outer->SetHeight(height);
    const int top = centred_ && !grows ? (minimumHeight_ - label->GetHeight()) / 2 : 0;
    if (top != label->GetY()) label->SetY(top);
  }
  if (label->GetAutoSizeWidth()) {
    const int width = hasText ? label->GetWidth() + 2 * GetContentOffsetX() : 0;
    if (width != outer->GetWidth()) outer->SetWidth(width);
  }
}

void CTextItem::UpdateAppearance() {
  const Look look = CurrentLook();
  ShowTextColor(label_->GetElement(), AppearanceOf(look).textColor);
  ShowBackgroundOf(look);
}

void CTextItem::OnClick(const PointerEvent& /*event*/) {
  if (!IsActive()) return;
  UpdateAppearance();
  SendEvent(EVENT_FOCUS_REQUEST);
}

void CTextItem::OnWidthChanged() {
  CLeafWidget::OnWidthChanged();
  CElement* label = label_->GetElement();
  if (!label->GetAutoSizeWidth()) label->SetWidth(GetInnerElement()->GetWidth());
}

void CTextItem::OnHeightChanged() {
  CLeafWidget::OnHeightChanged();
  CElement* label = label_->GetElement();
  if (!label->GetAutoSizeHeight()) label->SetHeight(GetInnerElement()->GetHeight());
}
