// One page of the setup, or a panel of one. Its children keep the places that they were given. It moves the focus among
// them, can tick for live values, and slides in or fades out when the pages change.
//
// Reports EVENT_REFRESH, and each key that nothing used as EventForKey with an UnusedKey.
#pragma once

#include <optional>

#include "gui/containers/container.h"
#include "gui/core/timer_manager.h"

// ATTR_NAVIGATION_MODE: what the page does with the arrows that its children send up. Unless noted, Tab goes to the
// enclosing container, and Left and Right go round the children.
enum NavigationMode : uint8_t {
  NAVIGATION_WRAP = 0,         // all four go round
  NAVIGATION_DEFAULT = 1,      // the same on a top-level page; a nested one passes them on at its ends
  NAVIGATION_ROW_TAB = 2,      // Tab goes round; Left and Right are passed on at the ends; Up and Down are ignored
  NAVIGATION_TOP_ROW = 3,      // Down is passed on, Up ignored
  NAVIGATION_BOTTOM_ROW = 4,   // Up is passed on, Down ignored
  NAVIGATION_MIDDLE_ROW = 5,   // Up and Down are passed on
  NAVIGATION_CLOSED_ROW = 6,   // Up and Down are ignored; on a nested page Left and Right stop at the ends
  NAVIGATION_TRANSPARENT = 7,  // every notification is passed on
  NAVIGATION_BY_PLACE = 8,     // the arrows go to the nearest widget on that side, at any depth; Tab goes round
};

class CPageContainer : public CContainer, public CTimerClient {
 public:
  static constexpr ClassTag CLASS_TAG = ClassTagOf(u"CPageContainer");
  static constexpr uint32_t SLIDE_MS = 400;

  explicit CPageContainer(CElement& parent);
  ~CPageContainer() override;

  // ATTR_NAVIGATION_MODE, ATTR_REFRESH_TICKS and ATTR_CLIP_CHILDREN.
  void ApplyAttributes(AttributeList attributes) override;
  CElement* GetContentElement() override { return GetElement(); }

  // The page enters from the right, to where it stood before its first slide. Live refreshes are held off meanwhile.
  void StartPageSlide();
  // The next slide fades the page out in place, and leaves it hidden.
  void SetFadeOut(bool fadeOut) { fadeOut_ = fadeOut; }
  // Brings a running slide to its end at once.
  void FinishPageSlide() { slide_.Finish(); }
  bool IsSliding() const { return slide_.IsRunning(); }

  bool OnKey(ActionCode action) override;
  void OnNotify(Notification code) override;
  void OnTimer() override { SendEvent(EVENT_REFRESH); }
  void OnTimer(uint32_t /*parameter*/) override { OnTimer(); }
  void OnAnimationStep(uint32_t id, double value) override;
  void OnAnimationEnd(uint32_t id) override;

 protected:
  // Replaces the timer when the list has ATTR_REFRESH_TICKS.
  void ApplyRefreshTicks(AttributeList attributes, TimerHandle& timer);
  void OnChildFocusGained();

 private:
  struct Position {
    int x;
    int y;
  };

  bool HandleKey(ActionCode action);
  bool FocusLastItem();
  bool IsTopLevel() const;
  void NavigateVertically(Notification code, Direction direction);
  void Navigate(Notification code, Direction direction);

  CAnimation slide_{this, 0, SLIDE_MS, EaseInCubic};
  std::optional<Position> home_;
  int slideStartX_ = 0;
  bool fadeOut_ = false;
  NavigationMode mode_ = NAVIGATION_DEFAULT;
  TimerHandle refreshTimer_ = NO_TIMER;
};
