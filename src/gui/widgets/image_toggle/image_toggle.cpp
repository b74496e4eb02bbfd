#include "gui/widgets/image_toggle/image_toggle.h"

namespace {

// The looks under which the four pictures are kept.
constexpr Look OFF_PICTURE = LOOK_NORMAL;
constexpr Look OFF_LIT_PICTURE = LOOK_FOCUSED;
constexpr Look ON_PICTURE = LOOK_HOVER;
constexpr Look ON_LIT_PICTURE = LOOK_HOVER_FOCUSED;

}  // namespace

void CImageToggle::SetOn(bool on) {
  on_ = on;
  UpdateAppearance();
}

void CImageToggle::SetValue(const TypedValue& value) {
  CImageView::SetValue(value);
  if (value.IsNumber()) SetOn(value.AsNumber() != 0);
}

void CImageToggle::Activate() {
  const auto keepAlive = KeepAlive();
  SendClickEvent();
  UpdateAppearance();
}

Picture CImageToggle::PictureOf(Look slot) const {
  return {.set = AppearanceOf(LOOK_NORMAL).image.set, .id = AppearanceOf(slot).image.id};
}

void CImageToggle::UpdateAppearance() {
  const Look look = LookWithDimming();
  const bool ringed = look == LOOK_FOCUSED && on_;
  const bool lit = look != LOOK_NORMAL && look != LOOK_GREYED && !ringed;

  CElement* image = GetContentElement();
  if (!lit || !PictureOf(on_ ? ON_LIT_PICTURE : OFF_LIT_PICTURE).ShowOn(image)) {
    PictureOf(on_ ? ON_PICTURE : OFF_PICTURE).ShowOn(image);
  }
  if (!ringed || !PictureOf(OFF_LIT_PICTURE).ShowOn(GetOverlayElement())) HideImage(GetOverlayElement());
  ShowGreyedAsFaded(image);
}

void CImageToggle::OnClick(const PointerEvent& /*event*/) {
  if (IsActive()) Activate();
}

bool CImageToggle::OnKey(ActionCode action) {
  if (action != ACTION_ENTER) return CImageView::OnKey(action);
  if (IsActive()) Activate();
  return true;
}
