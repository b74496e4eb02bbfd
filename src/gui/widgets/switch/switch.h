// The two-state switch of checkbox questions: a track whose left half is "on" and whose right half is "off".
//
// It reports EVENT_CLICK with the state that the user asks for, 1 or 0, and changes only when the owner sets that
// value. It also reports EVENT_HOVER and EVENT_HOVER_END.
#pragma once

#include <string>

#include "gui/text/label.h"
#include "gui/widgets/common/leaf_widget.h"

// The values of ATTR_SWITCH_MODE.
enum SwitchMode : uint8_t { SWITCH_NO_TEXTS = 0, SWITCH_ON_OFF = 1, SWITCH_PWM_DC = 2 };

class CSwitch : public CLeafWidget {
 public:
  explicit CSwitch(CElement& parent);

  bool IsOn() const { return on_; }
  CLabel* GetLeftLabel() const { return leftLabel_; }
  CLabel* GetRightLabel() const { return rightLabel_; }
  CElement* GetContentElement() override { return track_; }

  void ApplyAttributes(AttributeList attributes) override;
  // The picture follows with the next UpdateAppearance.
  void SetValue(const TypedValue& value) override;
  void Activate() override;
  void UpdateAppearance() override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(ActionCode action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  struct PicturePair {
    Picture on;
    Picture off;
  };

  void ApplyPictureAttribute(const AttributeRecord& attribute);
  // The texts made first stay, in the language of setup: "On" and "Off" or "ON" and "OFF", as the ids say.
  void MakeMissingTexts(uint16_t onId, uint16_t offId);
  bool ShowPair(Look look);

  CElement* track_;
  CLabel* leftLabel_;
  CLabel* rightLabel_;
  std::array<PicturePair, LOOK_COUNT> pictures_;
  SwitchMode mode_ = SWITCH_ON_OFF;
  bool on_ = false;
  // Of the texts that it made, so that it can make them again after a change of language.
  uint16_t onTextId_ = 0;
  uint16_t offTextId_ = 0;
  std::string textLanguage_;
};
