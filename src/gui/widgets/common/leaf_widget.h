// The base of widgets whose look follows their state, the pointer and the focus: each change ends in UpdateAppearance.
#pragma once

#include "gui/core/widget.h"

class CLeafWidget : public CWidget {
 public:
  using CWidget::CWidget;

  void SetState(WidgetState state) override;
  void OnPointerHover(const PointerEvent& event) override { SharedWidgetPointerHover(event); }
  void OnPointerLeave(const PointerEvent& event) override;
  void OnFocusGained() override { SharedWidgetFocusGained(); }
  void OnFocusLost() override;

 protected:
  static constexpr int DEFAULT_FONT_SIZE = 20;
  static constexpr kit::Color DEFAULT_TEXT_COLOR = 0xFF404040;

  bool IsActive() const { return GetState() == WIDGET_NORMAL; }
  // CurrentLook, except that a dimmed widget looks greyed.
  Look LookWithDimming() const { return IsDimmed() ? LOOK_GREYED : CurrentLook(); }
  // Without a normal background colour, the widget returns to the one that its element has now.
  void AdoptElementBackground();
  // The normal look's background is applied even when it is 0, to take the others off again.
  void ShowBackgroundOf(Look look);
  // For a picture that has no greyed version.
  void ShowGreyedAsFaded(CElement* element) const;

  // These repaint only when the colour changes. A text colour of 0 keeps the one that is showing.
  static void ShowTextColor(CElement* element, kit::Color color);
  static void ShowBackground(CElement* element, kit::Color color);
  static void HideImage(CElement* element);
};
