#include "gui/core/animation.h"

#include <algorithm>
#include <utility>

#include "gui/core/application.h"
#include "gui/core/time_base.h"

// Tells, after a call to the client, whether the animation is still there and still on the same run.
class CAnimation::RunGuard {
 public:
  explicit RunGuard(const CAnimation& animation)
      : animation_(&animation), slot_(animation.slot_), run_(animation.run_) {}

  bool StillRuns() const {
    return GetAnimationManager().slots_[slot_] == animation_ && animation_->run_ == run_ && animation_->running_;
  }

 private:
  const CAnimation* animation_;
  int slot_;
  uint32_t run_;
};

CAnimation::~CAnimation() {
  if (slot_ != NO_SLOT) GetAnimationManager().slots_[slot_] = nullptr;
}

void CAnimation::Start() {
  CAnimationManager& manager = GetAnimationManager();
  startMs_ = NowInMilliseconds();
  paused_ = false;
  running_ = true;
  run_ = ++manager.runs_;
  manager.Register(*this);
  if (client_) client_->OnAnimationStart(id_);
}

void CAnimation::Stop() {
  if (!std::exchange(running_, false)) return;
  paused_ = true;
  pauseMs_ = NowInMilliseconds();
}

void CAnimation::Resume() {
  if (!std::exchange(paused_, false)) return;
  startMs_ += NowInMilliseconds() - pauseMs_;
  running_ = true;
  GetAnimationManager().Register(*this);
}

void CAnimation::Finish() {
  if (running_ && slot_ != NO_SLOT) EndRun();
}

void CAnimation::Step(uint64_t nowMs) {
  // An earlier client of the same step may have started this animation after `nowMs` was taken.
  const uint64_t beginMs = startMs_ + delayMs_;
  if (nowMs < beginMs) {
    Report(0);
  } else if (nowMs - beginMs < durationMs_) {
    Report(static_cast<double>(nowMs - beginMs) / durationMs_);
  } else {
    EndRun();
  }
}

void CAnimation::EndRun() {
  const RunGuard guard(*this);
  Report(1);
  if (!guard.StillRuns()) return;

  // Settled before the client hears of the end, so that it can start the animation again, or destroy it.
  running_ = repeat_ != Repeat::ONCE;
  if (repeat_ == Repeat::AUTO_REVERSE) reverse_ = !reverse_;
  startMs_ = NowInMilliseconds();
  if (client_) client_->OnAnimationEnd(id_);
}

void CAnimation::Report(double elapsedFraction) {
  progress_ = reverse_ ? 1 - elapsedFraction : elapsedFraction;
  if (client_) client_->OnAnimationStep(id_, easing_(progress_));
}

CAnimationManager& GetAnimationManager() {
  static auto* const manager = new CAnimationManager;
  return *manager;
}

CAnimationManager::CAnimationManager() { GetApplication().AddAppEventHandler(this, APP_EVENT_ANIMATE); }

void CAnimationManager::Register(CAnimation& animation) {
  if (animation.slot_ == CAnimation::NO_SLOT) {
    // Every page ever shown keeps its slide, so those at rest must give way: a page that cannot slide never appears.
    const auto slot = std::ranges::find_if(slots_, [](const CAnimation* held) { return !held || !held->running_; });
    if (slot == slots_.end()) return;
    if (*slot) (*slot)->slot_ = CAnimation::NO_SLOT;
    *slot = &animation;
    animation.slot_ = static_cast<int>(slot - slots_.begin());
  }
  GetApplication().RequestAppEvent(APP_EVENT_ANIMATE);
}

void CAnimationManager::StepAnimations() {
  const uint64_t now = NowInMilliseconds();
  for (CAnimation* animation : slots_) {
    if (animation && animation->running_) animation->Step(now);
  }
  if (IsAnimating()) GetApplication().RequestAppEvent(APP_EVENT_ANIMATE);
}

bool CAnimationManager::IsAnimating() const {
  return std::ranges::any_of(slots_, [](const CAnimation* animation) { return animation && animation->running_; });
}
