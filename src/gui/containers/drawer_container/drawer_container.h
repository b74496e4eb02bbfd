// A panel that slides in from the right when the pointer touches its top right corner, and out again when the pointer
// leaves it to the left. Once closed it is hidden altogether, until its owner sets the normal state again.
#pragma once

#include "gui/containers/container.h"
#include "gui/containers/layouts/linear_layout.h"

class CDrawerContainer final : public CContainer {
 public:
  explicit CDrawerContainer(CElement& parent);

  // ATTR_LIST_DIRECTION with the start offset and the spacing. The normal image is the panel's ground.
  void ApplyAttributes(AttributeList attributes) override;
  CElement* GetContentElement() override { return content_; }
  bool IsOpen() const { return open_; }

  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(ActionCode action) override;
  void OnNotify(Notification code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnAnimationStep(uint32_t id, double value) override;
  void OnAnimationEnd(uint32_t id) override;

 private:
  static constexpr uint32_t SLIDE_MS = 700;

  void Slide(bool open);

  CElement* content_;
  CLinearLayout* layout_;
  CAnimation animation_{this, 0, SLIDE_MS, EaseInCubic};
  bool open_ = false;
  bool hasHome_ = false;
  int homeX_ = 0;
  int homeY_ = 0;
};
