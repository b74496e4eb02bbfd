// A picture button that is on or off. It only reports EVENT_CLICK; its page decides whether it is on.
//
// Its pictures are ATTR_IMAGE_ID (off), _FOCUSED (off, hovered or focused), _HOVER (on) and _HOVER_FOCUSED (on and
// hovered), all of ATTR_IMAGE_SET. The second is also laid over the third to show the focus.
#pragma once

#include "gui/widgets/image_view/image_view.h"

class CImageToggle : public CImageView {
 public:
  using CImageView::CImageView;

  bool IsOn() const { return on_; }
  void SetOn(bool on);

  // A number: on unless it is 0.
  void SetValue(const TypedValue& value) override;
  void Activate() override;
  void UpdateAppearance() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKey(ActionCode action) override;

 private:
  Picture PictureOf(Look slot) const;

  bool on_ = false;
};
