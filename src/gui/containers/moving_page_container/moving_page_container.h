// The root page of dialogs and other full-screen overlays. The focus never leaves it: the arrows and Tab go round its
// children, whatever the navigation mode. It ticks twice in each refresh period.
#pragma once

#include "gui/containers/page_container/page_container.h"

class CMovingPageContainer final : public CPageContainer {
 public:
  explicit CMovingPageContainer(CElement& parent) : CPageContainer(parent) {}

  void ApplyAttributes(AttributeList attributes) override;
  void OnNotify(Notification code) override;
  // It neither slides nor fades: a slide holds it at its parent's origin, and the live values go on when it ends.
  void OnAnimationStep(uint32_t id, double value) override;
  void OnAnimationEnd(uint32_t /*id*/) override { GetApplication().SetLiveRefreshAllowed(true); }

 private:
  TimerHandle secondRefreshTimer_ = NO_TIMER;
};
