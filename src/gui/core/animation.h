// Animations. The owner keeps a CAnimation as a member and is told the eased progress once a pass while it runs:
//
//   CAnimation fade_{this, FADE_ID, 400, EaseOutQuad};
//   fade_.Start();
//   void OnAnimationStep(uint32_t id, double value) override;
#pragma once

#include <array>
#include <cstdint>

#include "gui/core/listeners.h"

using Easing = double (*)(double progress);

constexpr double EaseLinear(double p) { return p; }
constexpr double EaseOutQuad(double p) { return p * (2 - p); }
constexpr double EaseInCubic(double p) { return p * p * p; }

// The position between two others at an animation's value, truncated.
constexpr int Interpolate(int from, int to, double value) { return static_cast<int>(from + (to - from) * value); }

// Any of these may stop, restart or destroy the animation.
class CAnimationClient {
 public:
  virtual void OnAnimationStart(uint32_t /*id*/) {}
  // The last step of a run has the value 1, or 0 when it ran in reverse.
  virtual void OnAnimationStep(uint32_t /*id*/, double /*value*/) {}
  // After the last step of every run, repeated ones too. Not after Stop.
  virtual void OnAnimationEnd(uint32_t /*id*/) {}

 protected:
  ~CAnimationClient() = default;
};

class CAnimation {
 public:
  enum class Repeat { ONCE, RESTART, AUTO_REVERSE };

  CAnimation(CAnimationClient* client, uint32_t id, uint32_t durationMs, Easing easing = EaseLinear)
      : client_(client), id_(id), durationMs_(durationMs), easing_(easing) {}
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;
  ~CAnimation();

  // From the beginning, also while it runs.
  void Start();
  void Stop();
  // Goes on from where Stop left it.
  void Resume();
  // Jumps to the end of a running animation: the last step, then OnAnimationEnd.
  void Finish();
  bool IsRunning() const { return running_; }
  // From 0 to 1, before easing.
  double GetProgress() const { return progress_; }

  void SetDuration(uint32_t ms) { durationMs_ = ms; }
  // The animation rests at its starting value for this long.
  void SetDelay(uint32_t ms) { delayMs_ = ms; }
  void SetEasing(Easing easing) { easing_ = easing; }
  void SetRepeat(Repeat repeat) { repeat_ = repeat; }
  bool IsReverse() const { return reverse_; }
  void SetReverse(bool reverse) { reverse_ = reverse; }

 private:
  friend class CAnimationManager;
  class RunGuard;
  static constexpr int NO_SLOT = -1;

  void Step(uint64_t nowMs);
  void EndRun();
  void Report(double elapsedFraction);

  CAnimationClient* client_;
  uint32_t id_;
  uint32_t durationMs_;
  Easing easing_;
  uint32_t delayMs_ = 0;
  Repeat repeat_ = Repeat::ONCE;
  bool reverse_ = false;
  bool running_ = false;
  bool paused_ = false;
  uint32_t run_ = 0;  // unique to each Start
  int slot_ = NO_SLOT;
  uint64_t startMs_ = 0;
  uint64_t pauseMs_ = 0;
  double progress_ = 0;
};

// Steps the running animations on APP_EVENT_ANIMATE, and asks for that event only while there are any.
class CAnimationManager final : public CAppEventHandler {
 public:
  // An animation that finds no free slot never steps.
  static constexpr size_t SLOTS = 400;

  CAnimationManager();

  void StepAnimations();
  bool IsAnimating() const;
  void OnAppEvent(AppEvent /*event*/, uint32_t /*parameter*/) override { StepAnimations(); }

 private:
  friend class CAnimation;

  void Register(CAnimation& animation);

  std::array<CAnimation*, SLOTS> slots_ = {};
  uint32_t runs_ = 0;
};

CAnimationManager& GetAnimationManager();
