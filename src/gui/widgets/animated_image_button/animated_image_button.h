// A clickable picture that changes to another with a transition. The page gives the old picture to the back element,
// calls SetAnimatedImageId with the new one, and then StartImageTransition.
#pragma once

#include "gui/widgets/common/leaf_widget.h"

class CAnimatedImageButton : public CLeafWidget {
 public:
  // SLIDE brings the new picture in from the right over the fading old one; UNROLL widens it from the left.
  enum class Transition { SLIDE, UNROLL };

  explicit CAnimatedImageButton(CElement& parent);

  CElement* GetFrontElement() const { return front_; }
  CElement* GetBackElement() const { return back_; }
  CElement* GetContentElement() override { return GetElement(); }

  void SetTransition(Transition transition);
  void SetAnimatedImageId(uint16_t id);
  void StartImageTransition();

  void ApplyAttributes(AttributeList attributes) override;
  void UpdateAppearance() override;

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnAnimationStep(uint32_t id, double value) override;
  void OnAnimationEnd(uint32_t id) override;

 private:
  static constexpr uint32_t TRANSITION_MS = 400;

  CElement* back_;
  CElement* front_;
  CAnimation animation_{this, 0, TRANSITION_MS};
  Transition transition_ = Transition::SLIDE;
  int restX_ = 0;
  int fullWidth_ = 0;
};
