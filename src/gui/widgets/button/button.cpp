#include "gui/widgets/button/button.h"

namespace {

// Added to the height of a wrapped text that the button grows for.
constexpr int GROWTH_PADDING = 4;

}  // namespace

bool CButton::ApplyOwnAttribute(const AttributeRecord& attribute) {
  CElement* label = GetLabel()->GetElement();
  switch (attribute.id) {
    case ATTR_AUTO_HEIGHT:
      label->SetAutoSizeBoth(false);
      GetContentElement()->SetAutoSizeHeight(true);
      break;
    case ATTR_LABEL_WRAPS:
      label->SetAutoSizeBoth(false);
      label->SetAutoSizeHeight(true);
      break;
    case ATTR_LABEL_INSET: GetLabel()->SetRightInset(attribute.Int()); break;
    case ATTR_ACTIVATE_ON_FOCUS: activateOnFocus_ = attribute.Flag(); break;
    case ATTR_CLICK_WHEN_NOT_FOCUSABLE: clickWhenNotFocusable_ = attribute.Flag(); break;
    case ATTR_REPORT_HOVER: reportHover_ = attribute.Flag(); break;
    default: return false;
  }
  return true;
}

void CButton::SetValue(const TypedValue& value) {
  CIconTextWidget::SetValue(value);
  const auto text = FormatValue(value, GetValueKind());
  if (!text) return;

  if (IsIconBesideText()) {
    LayOutIconBeside(*text);
  } else if (GetIconPlacement() == ICON_ABOVE_TEXT) {
    LayOutIconAbove(*text);
  } else {
    LayOutTextOnly(*text);
  }
}

void CButton::SetButtonText(std::u16string_view text) {
  if (IsIconBesideText()) {
    if (FitsText()) FitToTextAndIcon(text);
  } else if (FitsText()) {
    FitToText(text);
  } else {
    ShowTextWithinBounds(text);
  }
}

void CButton::LayOutTextOnly(std::u16string_view text) {
  if (FitsText()) {
    FitToText(text);
    return;
  }
  // Taken first, as an auto-sized element may already follow the label.
  CElement* outer = GetElement();
  const int height = outer->GetHeight();
  ShowTextWithinBounds(text);
  const int textHeight = GetLabel()->GetElement()->GetHeight();
  if (outer->GetAutoSizeHeight() && textHeight > height) outer->SetHeight(textHeight + GROWTH_PADDING);
}

void CButton::LayOutIconAbove(std::u16string_view text) {
  CElement* label = GetLabel()->GetElement();
  const int width = GetTextWidth();
  label->SetWidth(width);
  ShowTextWithinBounds(text);
  if (!HasIcon()) return;

  CElement* icon = GetIconElement();
  GetElement()->SetSize(width, icon->GetHeight() + label->GetHeight());
  icon->SetPosition(width / 2 - icon->GetWidth() / 2, 0);
  GetContentElement()->SetBounds(0, icon->GetHeight(), width, label->GetHeight());
  label->SetPosition(width / 2 - label->GetWidth() / 2, 0);
}

void CButton::LayOutIconBeside(std::u16string_view text) {
  if (FitsText()) {
    FitToTextAndIcon(text);
    return;
  }
  CElement* label = GetLabel()->GetElement();
  const int room = GetElement()->GetWidth() - GetIconElement()->GetWidth() - ICON_GAP;
  GetContentElement()->SetWidth(room);
  label->SetWidth(room);
  ShowTextWithinBounds(text);
  if (HasIcon()) {
    PlaceIconBesideText();
  } else {
    GetElement()->SetWidth(label->GetWidth());
  }
}

void CButton::Activate() {
  const auto keepAlive = KeepAlive();
  FireButtonClick();
  UpdateAppearance();
}

void CButton::FireButtonClick() {
  // A click may leave the page, and the owner must first take down what it shows for the hover.
  ReportHoverEnd();
  if (GetCallbackContext() && (GetElement()->IsFocusable() || clickWhenNotFocusable_)) SendEvent(EVENT_CLICK);
}

void CButton::ReportHoverEnd() {
  if (reportHover_) ReportEvent(EVENT_HOVER_END, 1u);
}

void CButton::UpdateAppearance() {
  CIconTextWidget::UpdateAppearance();
  const Look look = LookWithDimming();
  const bool onlySelected = IsOnlySelected(look);
  ShowGround(look);
  ShowTextColor(GetLabel()->GetElement(), onlySelected ? GetSelectedTextColor() : AppearanceOf(look).textColor);
  ShowIcon(onlySelected ? LOOK_FOCUSED : look);
  if (!onlySelected) ShowTextAlpha(GetTextAlpha());
}

void CButton::OnClick(const PointerEvent& /*event*/) {
  if (!IsActive()) return;
  if (!activateOnFocus_) return Activate();
  // The click has given it the focus, and so activated it already. The owner may still act on the click itself.
  ReportEvent(EVENT_CLICK, CLICK_AFTER_FOCUS);
}

void CButton::OnPointerHover(const PointerEvent& event) {
  if (!IsActive() || IsHovered()) return;
  CIconTextWidget::OnPointerHover(event);
  CControl::OnPointerHover(event);
  if (reportHover_) ReportEvent(EVENT_HOVER, 0u);
}

void CButton::OnPointerLeave(const PointerEvent& event) {
  if (!IsActive() && !IsHovered()) return;
  CIconTextWidget::OnPointerLeave(event);
  CControl::OnPointerLeave(event);
  ReportHoverEnd();
}

bool CButton::OnKey(ActionCode action) {
  if (action != ACTION_ENTER) return CIconTextWidget::OnKey(action);
  // A button can be greyed while it has the focus.
  if (IsActive()) Activate();
  return true;
}

void CButton::OnFocusGained() {
  CWidget::OnFocusGained();
  if (!activateOnFocus_) {
    ReportEvent(EVENT_FOCUS_IN, 1u);
  } else if (IsActive()) {
    Activate();
  }
  UpdateAppearance();
}

void CButton::OnFocusLost() {
  CWidget::OnFocusLost();
  SetHovered(false);
  ReportHoverEnd();
  ReportEvent(EVENT_FOCUS_OUT, 0u);
  UpdateAppearance();
}
