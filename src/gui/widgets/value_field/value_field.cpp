#include "gui/widgets/value_field/value_field.h"

namespace {

constexpr int HOT_ZONE_WIDTH = 23;
constexpr int INDICATOR_SIZE = 10;
constexpr int INDICATOR_MARGIN = 5;
constexpr uint8_t SELECTED_TEXT_ALPHA = 100;

}  // namespace

CValueField::CValueField(CElement& parent) : CIconTextWidget(parent), indicator_(GetInnerElement()->AddElement()) {}

bool CValueField::ApplyOwnAttribute(const AttributeRecord& attribute) {
  switch (attribute.id) {
    case ATTR_AUTO_HEIGHT: GetLabel()->GetElement()->SetAutoSizeHeight(attribute.Flag()); break;
    case ATTR_INDICATOR_IMAGE_ID: indicatorImageId_ = attribute.ImageId(); break;
    case ATTR_INDICATOR_IMAGE_ID_HOVER:
      indicatorHoverImageId_ = attribute.ImageId();
      indicator_->SetSize(INDICATOR_SIZE, INDICATOR_SIZE);
      break;
    default: return false;
  }
  return true;
}

void CValueField::SetValue(const TypedValue& value) {
  CIconTextWidget::SetValue(value);
  const auto text = FormatValue(value, GetValueKind());
  if (!text) return;

  if (!IsIconBesideText()) {
    FitsText() ? FitToText(*text) : ShowTextWithinBounds(*text);
  } else if (FitsText()) {
    FitToTextAndIcon(*text);
  }
  const CElement* inner = GetInnerElement();
  indicator_->SetPosition(inner->GetWidth() - indicator_->GetWidth() - INDICATOR_MARGIN,
                          inner->GetHeight() / 2 - indicator_->GetHeight() / 2);
}

void CValueField::Activate() {
  const auto keepAlive = KeepAlive();
  ReportEvent(EVENT_CLICK, SECONDARY_CLICK);
  UpdateAppearance();
}

void CValueField::UpdateAppearance() {
  const Look look = CurrentLook();
  const bool onlySelected = IsOnlySelected(look);
  const Look shown = onlySelected ? LOOK_FOCUSED : look;
  ShowGround(look);
  ShowTextColor(GetLabel()->GetElement(), AppearanceOf(shown).textColor);
  ShowTextAlpha(onlySelected ? SELECTED_TEXT_ALPHA : GetTextAlpha());
  if (IsIconBesideText()) ShowIcon(shown == LOOK_HOVER_FOCUSED ? LOOK_HOVER : shown);
  if (look != LOOK_GREYED) UpdateIndicator();
}

void CValueField::UpdateIndicator() {
  if (indicatorImageId_ == 0 || indicatorHoverImageId_ == 0) return;
  if (!IsHovered()) {
    HideImage(indicator_);
    return;
  }
  const uint16_t id = overIndicator_ ? indicatorHoverImageId_ : indicatorImageId_;
  Picture{.set = AppearanceOf(LOOK_HOVER).icon.set, .id = id}.ShowOn(indicator_);
}

bool CValueField::IsInHotZone(const PointerEvent& event) const {
  const int width = GetInnerElement()->GetWidth();
  return event.x > width - HOT_ZONE_WIDTH && event.x <= width && event.y >= 1 &&
         event.y <= GetInnerElement()->GetHeight();
}

bool CValueField::IsOverIndicator(const PointerEvent& event) const {
  const int right = GetInnerElement()->GetWidth() - INDICATOR_MARGIN;
  const int middle = GetInnerElement()->GetHeight() / 2;
  return event.x > right - INDICATOR_SIZE && event.x <= right && event.y > middle - INDICATOR_SIZE / 2 &&
         event.y <= middle + INDICATOR_SIZE;
}

void CValueField::OnClick(const PointerEvent& event) {
  if (IsActive() && IsInHotZone(event)) ReportEvent(EVENT_CLICK, PRIMARY_CLICK);
}

void CValueField::OnPointerButton3(const PointerEvent& event) {
  if (!IsActive()) return;
  if (!IsInHotZone(event)) ReportEvent(EVENT_CLICK, SECONDARY_CLICK);
  UpdateAppearance();
}

void CValueField::OnPointerHover(const PointerEvent& event) {
  if (!IsActive()) return;
  const bool over = IsOverIndicator(event);
  if (std::exchange(overIndicator_, over) == over && IsHovered()) return;
  CWidget::OnPointerHover(event);
  UpdateAppearance();
  CControl::OnPointerHover(event);
}

void CValueField::OnPointerLeave(const PointerEvent& event) {
  if (!IsActive() && !IsHovered()) return;
  overIndicator_ = false;
  CIconTextWidget::OnPointerLeave(event);
  CControl::OnPointerLeave(event);
}

bool CValueField::OnKey(ActionCode action) {
  if (action == ACTION_ENTER) return true;
  const uint16_t scanCode = GetLastKeyScanCode();
  if (scanCode != SCAN_F4 && scanCode != SCAN_DELETE) return CIconTextWidget::OnKey(action);
  ReportEvent(EVENT_CLICK, scanCode == SCAN_F4 ? SECONDARY_CLICK : PRIMARY_CLICK);
  return true;
}

void CValueField::OnFocusLost() {
  overIndicator_ = false;
  CIconTextWidget::OnFocusLost();
}
