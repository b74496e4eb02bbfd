#include "gui/widgets/switch/switch.h"

#include "engine/hii/hii_strings.h"
#include "strings/widgets.h"

namespace {

constexpr int LABEL_FONT_SIZE = 14;
constexpr kit::Color LABEL_COLOR = 0xFFF2B700;

struct PictureIds {
  Look look;
  bool on;
  AttributeId file;
  AttributeId set;
  AttributeId id;
};

constexpr PictureIds PICTURE_IDS[] = {
    {LOOK_NORMAL, true, ATTR_SWITCH_FILE_ON, ATTR_SWITCH_SET_ON, ATTR_SWITCH_ID_ON},
    {LOOK_NORMAL, false, ATTR_SWITCH_FILE_OFF, ATTR_SWITCH_SET_OFF, ATTR_SWITCH_ID_OFF},
    {LOOK_FOCUSED, true, ATTR_SWITCH_FILE_ON_FOCUSED, ATTR_SWITCH_SET_ON_FOCUSED, ATTR_SWITCH_ID_ON_FOCUSED},
    {LOOK_FOCUSED, false, ATTR_SWITCH_FILE_OFF_FOCUSED, ATTR_SWITCH_SET_OFF_FOCUSED, ATTR_SWITCH_ID_OFF_FOCUSED},
    {LOOK_GREYED, true, ATTR_SWITCH_FILE_ON_GREYED, ATTR_SWITCH_SET_ON_GREYED, ATTR_SWITCH_ID_ON_GREYED},
    {LOOK_GREYED, false, ATTR_SWITCH_FILE_OFF_GREYED, ATTR_SWITCH_SET_OFF_GREYED, ATTR_SWITCH_ID_OFF_GREYED},
    {LOOK_HOVER, true, ATTR_SWITCH_FILE_ON_HOVER, ATTR_SWITCH_SET_ON_HOVER, ATTR_SWITCH_ID_ON_HOVER},
    {LOOK_HOVER, false, ATTR_SWITCH_FILE_OFF_HOVER, ATTR_SWITCH_SET_OFF_HOVER, ATTR_SWITCH_ID_OFF_HOVER},
    {LOOK_HOVER_FOCUSED, true, ATTR_SWITCH_FILE_ON_HOVER_FOCUSED, ATTR_SWITCH_SET_ON_HOVER_FOCUSED,
     ATTR_SWITCH_ID_ON_HOVER_FOCUSED},
    {LOOK_HOVER_FOCUSED, false, ATTR_SWITCH_FILE_OFF_HOVER_FOCUSED, ATTR_SWITCH_SET_OFF_HOVER_FOCUSED,
     ATTR_SWITCH_ID_OFF_HOVER_FOCUSED},
};

}  // namespace

CSwitch::CSwitch(CElement& parent)
    : CLeafWidget(parent),
      track_(GetInnerElement()->AddElement()),
      leftLabel_(track_->Add<CLabel>()),
      rightLabel_(track_->Add<CLabel>()) {
  for (CLabel* label : {leftLabel_, rightLabel_}) {
    label->SetFontSize(ScaleY(LABEL_FONT_SIZE));
    label->SetHorizontalAlignment(ALIGN_CENTER);
    label->GetElement()->SetForegroundColor(LABEL_COLOR);
  }
}

void CSwitch::ApplyAttributes(AttributeList attributes) {
  CLeafWidget::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    if (attribute.id == ATTR_SWITCH_MODE) mode_ = static_cast<SwitchMode>(attribute.Byte());
    ApplyPictureAttribute(attribute);
  }
  for (CLabel* label : {leftLabel_, rightLabel_}) label->GetElement()->SetVisible(mode_ != SWITCH_NO_TEXTS);
  MakeMissingTexts(STR_SWITCH_ON, STR_SWITCH_OFF);
  UpdateAppearance();
}

void CSwitch::ApplyPictureAttribute(const AttributeRecord& attribute) {
  for (const PictureIds& ids : PICTURE_IDS) {
    Picture& picture = ids.on ? pictures_[ids.look].on : pictures_[ids.look].off;
    if (attribute.id == ids.file) picture.file = attribute.Guid();
    if (attribute.id == ids.set) picture.set = attribute.Guid();
    if (attribute.id == ids.id) picture.id = attribute.ImageId();
  }
}

void CSwitch::MakeMissingTexts(uint16_t onId, uint16_t offId) {
  if (mode_ == SWITCH_NO_TEXTS) return;
  const bool made = !leftLabel_->GetText().empty();
  if (mode_ != SWITCH_ON_OFF) {
    if (made) return;
    leftLabel_->SetText(u"PWM");
    rightLabel_->SetText(u"DC");
    return;
  }
  if (made && (onTextId_ == 0 || textLanguage_ == CurrentLanguage())) return;
  if (!made) {
    onTextId_ = onId;
    offTextId_ = offId;
  }
  textLanguage_ = CurrentLanguage();
  leftLabel_->SetText(GetHiiString(onTextId_));
  rightLabel_->SetText(GetHiiString(offTextId_));
}

void CSwitch::SetValue(const TypedValue& value) {
  CLeafWidget::SetValue(value);
  if (!value.IsEmpty()) on_ = value.AsBool();
  MakeMissingTexts(STR_SWITCH_ON_CAPITALS, STR_SWITCH_OFF_CAPITALS);
}

void CSwitch::Activate() {
  if (GetElement()->IsFocusable()) SendEvent(EVENT_CLICK, on_ ? 0u : 1u);
}

bool CSwitch::ShowPair(Look look) {
  const auto& [on, off] = pictures_[look];
  return on.IsSet() && off.IsSet() && (on_ ? on : off).ShowOn(track_);
}

void CSwitch::UpdateAppearance() {
  const Look look = LookWithDimming();
  // Whatever pictures are missing, the one shown must tell the present state.
  const bool shown = ShowPair(look) || (look == LOOK_HOVER_FOCUSED && ShowPair(LOOK_FOCUSED)) || ShowPair(LOOK_NORMAL);
  if (!shown && !(on_ && pictures_[LOOK_NORMAL].on.ShowOn(track_))) pictures_[LOOK_NORMAL].off.ShowOn(track_);
  for (CLabel* label : {leftLabel_, rightLabel_}) ShowTextColor(label->GetElement(), AppearanceOf(look).textColor);
}

void CSwitch::OnClick(const PointerEvent& event) {
  const int middle = GetElement()->GetWidth() / 2;
  if (IsActive() && (on_ ? event.x > middle : event.x < middle)) Activate();
}

void CSwitch::OnPointerHover(const PointerEvent& event) {
  if (!IsActive() || IsHovered()) return;
  CLeafWidget::OnPointerHover(event);
  ReportEvent(EVENT_HOVER, 0u);
}

void CSwitch::OnPointerLeave(const PointerEvent& event) {
  if (!IsActive() && !IsHovered()) return;
  CLeafWidget::OnPointerLeave(event);
  ReportEvent(EVENT_HOVER_END, 1u);
}

bool CSwitch::OnKey(ActionCode action) {
  if (action != ACTION_ENTER) return CLeafWidget::OnKey(action);
  if (IsActive()) Activate();
  return true;
}

void CSwitch::OnWidthChanged() {
  CLeafWidget::OnWidthChanged();
  const int width = GetInnerElement()->GetWidth();
  track_->SetWidth(width);
  for (CLabel* label : {leftLabel_, rightLabel_}) label->GetElement()->SetWidth(width / 2);
  rightLabel_->GetElement()->SetX(width / 2);
}

void CSwitch::OnHeightChanged() {
  CLeafWidget::OnHeightChanged();
  const int height = GetInnerElement()->GetHeight();
  track_->SetHeight(height);
  for (CLabel* label : {leftLabel_, rightLabel_}) label->GetElement()->SetHeight(height);
}
