// A read-only chart: the area under a row of samples, or the curve of a fan's profile.
//
// Reports EVENT_REFRESH while its timer runs.
#pragma once

#include <span>
#include <vector>

#include "gui/core/timer_manager.h"
#include "gui/core/widget.h"
#include "gui/widgets/line_chart/curve_pixels.h"

enum class ChartMode : uint8_t { Samples, Curve };

// The block of ATTR_CHART_PARAMETERS.
struct ChartParameters {
  ChartMode mode = ChartMode::Samples;
  uint16_t scale = 0;  // the sample that is drawn at full height
};

class CLineChart final : public CWidget, private CTimerClient {
 public:
  static constexpr kit::Color CURVE_COLOR = 0xFFF2B700;

  using CWidget::CWidget;
  ~CLineChart() override;

  // ATTR_CHART_PARAMETERS, ATTR_FAN_RECORD, ATTR_PLOT_OFFSET_X and _Y, and ATTR_LINE_COLOR. ATTR_WIDTH gives it a
  // sample of 0 for each pixel.
  void ApplyAttributes(AttributeList attributes) override;
  CElement* GetContentElement() override { return GetElement(); }

  std::span<const uint16_t> GetSamples() const { return samples_; }
  // The new sample enters on the right, and the oldest leaves.
  void ShiftInSample(uint16_t sample);

  // In pixels: RecordToPixels for the chart's size less twice the plot offsets.
  const FanRecord& GetFanRecord() const { return record_; }
  void SetFanRecord(const FanRecord& pixels);

  // The period is in ticks of 100 ms.
  void StartRefreshTimer(uint32_t ticks);

  void Paint(CSurface& surface) override;

 private:
  using CWidget::OnTimer;
  void OnTimer() override { SendEvent(EVENT_REFRESH); }
  void PaintSamples(CSurface& surface) const;
  void PaintCurve(CSurface& surface) const;

  std::vector<uint16_t> samples_;
  ChartParameters parameters_;
  FanRecord record_ = {};
  int plotOffsetX_ = 0;
  int plotOffsetY_ = 0;
  kit::Color lineColor_ = CURVE_COLOR;
  TimerHandle timer_ = NO_TIMER;
};
