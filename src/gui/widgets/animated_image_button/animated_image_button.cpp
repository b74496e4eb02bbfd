#include "gui/widgets/animated_image_button/animated_image_button.h"

namespace {

constexpr int OPAQUE_ALPHA = 255;

}  // namespace

CAnimatedImageButton::CAnimatedImageButton(CElement& parent)
    : CLeafWidget(parent), back_(GetInnerElement()->AddElement()), front_(GetInnerElement()->AddElement()) {}

void CAnimatedImageButton::ApplyAttributes(AttributeList attributes) {
  CLeafWidget::ApplyAttributes(attributes);
  HideImage(GetElement());
  AppearanceOf(LOOK_NORMAL).image.ShowOn(front_);
  back_->SetImage(front_->GetImage());
}

void CAnimatedImageButton::SetTransition(Transition transition) {
  if (transition != transition_) animation_.Finish();
  transition_ = transition;
}

void CAnimatedImageButton::SetAnimatedImageId(uint16_t id) {
  Picture& picture = AppearanceOf(LOOK_NORMAL).image;
  picture = {.set = picture.set, .id = id};
  picture.ShowOn(front_);
}

void CAnimatedImageButton::UpdateAppearance() {
  if (GetState() != WIDGET_GREYED && !IsHovered()) AppearanceOf(LOOK_NORMAL).image.ShowOn(front_);
}

void CAnimatedImageButton::StartImageTransition() {
  animation_.Finish();
  front_->SetDrawImage(true);
  back_->SetDrawImage(true);
  restX_ = front_->GetX();
  fullWidth_ = front_->GetWidth();
  animation_.Start();
  // Or the new picture would show in its final place for one pass.
  OnAnimationStep(0, 0);
}

void CAnimatedImageButton::OnAnimationStep(uint32_t /*id*/, double value) {
  if (transition_ == Transition::SLIDE) {
    back_->SetAlpha(static_cast<uint8_t>(OPAQUE_ALPHA - Interpolate(0, OPAQUE_ALPHA, value)));
    front_->SetX(Interpolate(restX_ + fullWidth_, restX_, value));
  } else {
    back_->SetAlpha(0);
    front_->SetWidth(Interpolate(0, fullWidth_, value));
  }
}

// The last step has put the front element back into its place.
void CAnimatedImageButton::OnAnimationEnd(uint32_t /*id*/) { HideImage(back_); }

void CAnimatedImageButton::OnClick(const PointerEvent& /*event*/) {
  if (IsActive() && GetCallbackContext()) SendEvent(EVENT_CLICK);
}

void CAnimatedImageButton::OnWidthChanged() {
  CLeafWidget::OnWidthChanged();
  fullWidth_ = GetInnerElement()->GetWidth();
  for (CElement* layer : {back_, front_}) layer->SetWidth(fullWidth_);
}

void CAnimatedImageButton::OnHeightChanged() {
  CLeafWidget::OnHeightChanged();
  for (CElement* layer : {back_, front_}) layer->SetHeight(GetInnerElement()->GetHeight());
}
