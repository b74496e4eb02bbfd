// Gestures that move or size an element with the pointer. The owner begins one on a press and ends it on the release;
// in between the tracker listens to the pointer itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gui/core/animation.h"
#include "gui/core/listeners.h"
#include "gui/core/weak_element.h"

enum Axis : uint32_t { AXIS_HORIZONTAL = 0, AXIS_VERTICAL = 1, AXIS_BOTH = 2 };

// Either end may be open. Where the two cross, the maximum wins.
struct Limits {
  std::optional<int> minimum = {};
  std::optional<int> maximum = {};

  int Clamp(int value) const;
};

// What the drag and the resize tracker share.
class CPointerTracker : private CPointerListener {
 public:
  CPointerTracker(const CPointerTracker&) = delete;
  CPointerTracker& operator=(const CPointerTracker&) = delete;

  CElement* GetTarget() const { return target_; }
  void SetTarget(CElement* target) { target_ = target; }
  Axis GetAxis() const { return axis_; }
  void SetAxis(Axis axis) { axis_ = axis; }
  // On the position in the parent when dragging, on the width and the height when resizing.
  const Limits& GetLimitsX() const { return limitsX_; }
  const Limits& GetLimitsY() const { return limitsY_; }
  void SetLimitsX(const Limits& limits) { limitsX_ = limits; }
  void SetLimitsY(const Limits& limits) { limitsY_ = limits; }
  bool IsActive() const { return active_; }
  // Where the pointer was on the screen when the gesture began.
  int GetPressX() const { return pressX_; }
  int GetPressY() const { return pressY_; }

 protected:
  explicit CPointerTracker(Axis axis) : axis_(axis) {}
  ~CPointerTracker() { EndTracking(); }

  void BeginTracking();
  void EndTracking();

 private:
  void CancelCapture() override { EndTracking(); }

  WeakElement target_;
  Axis axis_;
  Limits limitsX_;
  Limits limitsY_;
  bool active_ = false;
  int pressX_ = 0;
  int pressY_ = 0;
};

class CDragTracker final : public CPointerTracker {
 public:
  // In pixels a second.
  struct Velocity {
    double x = 0;
    double y = 0;
  };

  explicit CDragTracker(Axis axis = AXIS_BOTH) : CPointerTracker(axis) {}

  void BeginDrag();
  void EndDrag();
  // Of the last moves before EndDrag. Zero after a tap.
  Velocity GetVelocity() const { return velocity_; }

  // As when a scroll bar is dragged: the target moves up as the pointer moves down, by its whole height over a track
  // of this length.
  static constexpr int DEFAULT_TRACK_LENGTH = 456;
  void SetScrollBarMode(bool on, int trackLength = DEFAULT_TRACK_LENGTH) { trackLength_ = on ? trackLength : 0; }
  bool IsInScrollBarMode() const { return trackLength_ > 0; }

 private:
  void OnPointerMove(int x, int y) override;
  void SampleVelocity(int x, int y);

  int trackLength_ = 0;
  int offsetX_ = 0;  // from the pointer to the target, on the screen
  int offsetY_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
  uint64_t lastTicks_ = 0;
  std::array<Velocity, 5> samples_ = {};
  size_t sampleCount_ = 0;
  Velocity velocity_;
};

class CResizeTracker final : public CPointerTracker {
 public:
  explicit CResizeTracker(Axis axis = AXIS_BOTH) : CPointerTracker(axis) {}

  void BeginResize();
  void EndResize() { EndTracking(); }

 private:
  void OnPointerMove(int x, int y) override;

  int startWidth_ = 0;
  int startHeight_ = 0;
};

// Drags an element and, on the release, lets it glide to a stop. The limits hold for both.
class CKineticScroller final : private CAnimationClient {
 public:
  explicit CKineticScroller(Axis axis) : tracker_(axis) {}

  void SetTarget(CElement* target) { tracker_.SetTarget(target); }
  void SetLimitsX(const Limits& limits) { tracker_.SetLimitsX(limits); }
  void SetLimitsY(const Limits& limits) { tracker_.SetLimitsY(limits); }
  // A fling ends on a multiple of these; 0 is anywhere.
  void SetSnapSteps(int stepX, int stepY);
  CDragTracker& GetDragTracker() { return tracker_; }

  // On a press: halts a fling and grabs the target.
  void StopFling();
  // On the release.
  void Fling();
  bool IsFlinging() const { return animation_.IsRunning(); }

 private:
  void OnAnimationStep(uint32_t id, double value) override;

  CDragTracker tracker_;
  CAnimation animation_{this, 0, 0, EaseOutQuad};
  int startX_ = 0, startY_ = 0;
  int endX_ = 0, endY_ = 0;
  int snapStepX_ = 0, snapStepY_ = 0;
};
