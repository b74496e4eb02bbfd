// Shows that something is going on: the frames of a turning fan, or one picture that it turns itself.
#pragma once

#include <functional>

#include "gui/core/widget.h"

enum SpinnerStyle : uint8_t {
  SPINNER_SIX_FRAMES = 0,  // these four step every 33 ms
  SPINNER_TEN_FRAMES = 1,
  SPINNER_FAST = 2,  // from here on, the frames stay as they were
  SPINNER_FAST_ALTERNATE = 3,
  SPINNER_SLOW = 4,
  SPINNER_MEDIUM = 5,
};

class CBusySpinner : public CWidget {
 public:
  // Is given the number of steps since the start. It may stop or destroy the spinner.
  using TickHandler = std::function<void(uint64_t ticks)>;

  explicit CBusySpinner(CElement& parent);

  void SetSpinnerStyle(SpinnerStyle style);
  void RunSpinner(bool start);
  bool IsRunning() const { return animation_.IsRunning(); }
  void SetTickHandler(TickHandler handler) { tickHandler_ = std::move(handler); }

  // A rotating picture is shown in place of a fixed one, and a fixed one in place of the frames. 0 is none.
  void SetRotatingImageId(uint16_t id);
  void SetFixedImageId(uint16_t id);
  void SetRotationEnabled(bool enabled);
  uint16_t GetShownImageId() const;
  int GetAngle() const { return angle_; }

  CElement* GetContentElement() override { return GetElement(); }
  void Paint(CSurface& surface) override;
  void OnAnimationEnd(uint32_t id) override;

 private:
  static constexpr uint32_t DEFAULT_PERIOD_MS = 50;

  int FrameCount() const;

  CAnimation animation_{this, 0, DEFAULT_PERIOD_MS};
  TickHandler tickHandler_;
  uint64_t ticks_ = 0;
  int angle_ = 0;
  int frame_ = 0;
  uint16_t rotatingImageId_ = 0;
  uint16_t fixedImageId_ = 0;
  bool tenFrames_ = false;
  bool rotationEnabled_ = true;
};
