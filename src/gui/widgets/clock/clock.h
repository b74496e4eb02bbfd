// The firmware's date, weekday and time, kept up to date, and a small button that shows the widget's icon. A click on
// either, or Enter, reports EVENT_CLICK.
#pragma once

#include "gui/core/timer_manager.h"
#include "gui/widgets/common/leaf_widget.h"

class CButton;

class CClock : public CLeafWidget, public CTimerClient {
 public:
  explicit CClock(CElement& parent);

  CLabel* GetDateLabel() const { return date_; }
  CLabel* GetTimeLabel() const { return time_; }
  CLabel* GetWeekdayLabel() const { return weekday_; }
  CButton* GetButton() const { return button_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetState(WidgetState state) override;
  void Activate() override { SendClickEvent(); }
  CElement* GetContentElement() override;
  void UpdateAppearance() override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(ActionCode action) override;

 private:
  using CWidget::OnTimer;
  void OnTimer() override { ShowCurrentTime(); }

  CLabel* AddLabel(int fontSize);
  void PlaceLabels();
  void ShowCurrentTime();
  void ShowIcon();

  CLabel* date_;
  CLabel* time_;
  CLabel* weekday_;
  CButton* button_;
};
