#include "gui/core/trackers.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/element.h"
#include "gui/core/time_base.h"
#include "platform/hardware.h"

namespace {

constexpr int TAP_DISTANCE = 10;
constexpr double MS_PER_SECOND = 1000;
constexpr double DECELERATION = 1400;  // pixels a second, each second
constexpr double SHORTEST_FLING_SECONDS = 0.5;

int Magnitude(int value) { return value < 0 ? -value : value; }

void MoveTarget(const CPointerTracker& tracker, int x, int y) {
  CElement* target = tracker.GetTarget();
  if (!target) return;
  if (tracker.GetAxis() != AXIS_VERTICAL) target->SetX(tracker.GetLimitsX().Clamp(x));
  if (tracker.GetAxis() != AXIS_HORIZONTAL) target->SetY(tracker.GetLimitsY().Clamp(y));
}

int FlingEnd(int start, int velocity, int snapStep) {
  const int end = static_cast<int>(start + static_cast<double>(velocity) * Magnitude(velocity) / (2 * DECELERATION));
  if (snapStep == 0) return end;
  const int step = velocity < 0 ? -snapStep : snapStep;
  return step * ((end + step / 2) / step);
}

}  // namespace

int Limits::Clamp(int value) const {
  if (minimum) value = std::max(value, *minimum);
  return maximum ? std::min(value, *maximum) : value;
}

void CPointerTracker::BeginTracking() {
  EndTracking();
  CApplication& application = GetApplication();
  pressX_ = application.GetPointerX();
  pressY_ = application.GetPointerY();
  application.AddPointerListener(this);
  active_ = true;
}

void CPointerTracker::EndTracking() {
  if (std::exchange(active_, false)) GetApplication().RemovePointerListener(this);
}

void CDragTracker::BeginDrag() {
  sampleCount_ = 0;
  if (!GetTarget()) return;
  BeginTracking();
  offsetX_ = GetTarget()->GetAbsoluteX() - GetPressX();
  offsetY_ = GetTarget()->GetAbsoluteY() - GetPressY();
  lastX_ = GetPressX();
  lastY_ = GetPressY();
  lastTicks_ = ReadTimeStampCounter();
}

void CDragTracker::OnPointerMove(int x, int y) {
  SampleVelocity(x, y);
  const CElement* target = GetTarget();
  if (!target) return;

  if (IsInScrollBarMode()) y = GetPressY() + target->GetHeight() * (GetPressY() - y) / trackLength_;
  const CElement* origin = target->GetOriginParent();
  MoveTarget(*this, x + offsetX_ - (origin ? origin->GetAbsoluteX() : 0),
             y + offsetY_ - (origin ? origin->GetAbsoluteY() : 0));
}

void CDragTracker::SampleVelocity(int x, int y) {
  const uint64_t now = ReadTimeStampCounter();
  const auto elapsedMs = static_cast<double>(std::max<uint64_t>(TicksToMilliseconds(now - lastTicks_), 1));
  samples_[sampleCount_++ % samples_.size()] = {(x - lastX_) * MS_PER_SECOND / elapsedMs,
                                                (y - lastY_) * MS_PER_SECOND / elapsedMs};
  lastX_ = x;
  lastY_ = y;
  lastTicks_ = now;
}

void CDragTracker::EndDrag() {
  const CApplication& application = GetApplication();
  const bool isTap = Magnitude(application.GetPointerX() - GetPressX()) <= TAP_DISTANCE &&
                     Magnitude(application.GetPointerY() - GetPressY()) <= TAP_DISTANCE;
  // A scroll bar moves its target against the pointer, so the pointer's velocity would throw it back.
  const bool hasVelocity = IsActive() && !isTap && !IsInScrollBarMode() && sampleCount_ >= samples_.size();
  EndTracking();

  velocity_ = {};
  if (!hasVelocity) return;
  for (const Velocity& sample : samples_) velocity_ = {velocity_.x + sample.x, velocity_.y + sample.y};
  const auto count = static_cast<double>(samples_.size());
  velocity_ = {velocity_.x / count, velocity_.y / count};
}

void CResizeTracker::BeginResize() {
  if (!GetTarget()) return;
  BeginTracking();
  startWidth_ = GetTarget()->GetWidth();
  startHeight_ = GetTarget()->GetHeight();
}

void CResizeTracker::OnPointerMove(int x, int y) {
  CElement* target = GetTarget();
  if (!target) return;
  if (GetAxis() != AXIS_VERTICAL) target->SetWidth(GetLimitsX().Clamp(startWidth_ + x - GetPressX()));
  if (GetAxis() != AXIS_HORIZONTAL) target->SetHeight(GetLimitsY().Clamp(startHeight_ + y - GetPressY()));
}

void CKineticScroller::SetSnapSteps(int stepX, int stepY) {
  snapStepX_ = stepX;
  snapStepY_ = stepY;
}

void CKineticScroller::StopFling() {
  animation_.Stop();
  tracker_.BeginDrag();
}

void CKineticScroller::Fling() {
  tracker_.EndDrag();
  const CElement* target = tracker_.GetTarget();
  // Speed across a one-way scroller is left out: it would only stretch the glide along it.
  const int velocityX = tracker_.GetAxis() == AXIS_VERTICAL ? 0 : static_cast<int>(tracker_.GetVelocity().x);
  const int velocityY = tracker_.GetAxis() == AXIS_HORIZONTAL ? 0 : static_cast<int>(tracker_.GetVelocity().y);
  if (!target || (velocityX == 0 && velocityY == 0)) return;

  startX_ = target->GetX();
  startY_ = target->GetY();
  endX_ = FlingEnd(startX_, velocityX, snapStepX_);
  endY_ = FlingEnd(startY_, velocityY, snapStepY_);
  const double seconds = std::max(Magnitude(velocityX), Magnitude(velocityY)) / DECELERATION;
  animation_.SetDuration(static_cast<uint32_t>(std::max(seconds, SHORTEST_FLING_SECONDS) * MS_PER_SECOND));
  animation_.Start();
}

void CKineticScroller::OnAnimationStep(uint32_t /*id*/, double value) {
  const int x = Interpolate(startX_, endX_, value);
  const int y = Interpolate(startY_, endY_, value);
  // A fling that has run into its limits is over. Left running, it would undo any scrolling by key for seconds.
  const auto hasArrived = [](const Limits& limits, int position, int end) {
    return limits.Clamp(position) == limits.Clamp(end);
  };
  if (hasArrived(tracker_.GetLimitsX(), x, endX_) && hasArrived(tracker_.GetLimitsY(), y, endY_)) animation_.Stop();
  MoveTarget(tracker_, x, y);
}
