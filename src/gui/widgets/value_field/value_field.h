// A focusable text with an optional icon, and a small indicator that shows at its right end under the pointer.
//
// It reports EVENT_CLICK with PRIMARY_CLICK for a click at the right end or Delete, and with SECONDARY_CLICK for the
// third button elsewhere, F4 or Activate.
#pragma once

#include "gui/widgets/common/icon_text_widget.h"

class CValueField : public CIconTextWidget {
 public:
  static constexpr uint32_t PRIMARY_CLICK = 0;
  static constexpr uint32_t SECONDARY_CLICK = 3;

  explicit CValueField(CElement& parent);

  CElement* GetIndicatorElement() const { return indicator_; }

  void SetValue(const TypedValue& value) override;
  void Activate() override;
  void UpdateAppearance() override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerButton3(const PointerEvent& event) override;
  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(ActionCode action) override;
  void OnFocusLost() override;

 private:
  bool ApplyOwnAttribute(const AttributeRecord& attribute) override;
  bool IsInHotZone(const PointerEvent& event) const;
  bool IsOverIndicator(const PointerEvent& event) const;
  void UpdateIndicator();

  CElement* indicator_;
  uint16_t indicatorImageId_ = 0;
  uint16_t indicatorHoverImageId_ = 0;
  bool overIndicator_ = false;
};
