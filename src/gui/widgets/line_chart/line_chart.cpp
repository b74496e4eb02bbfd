#include "gui/widgets/line_chart/line_chart.h"

#include <algorithm>

#include "pictures/fan.h"

namespace {

constexpr kit::Color SAMPLE_LINE_COLOR = 0x77FFFFFF;

// Through its middle, so that a hairline is not smeared over two pixels.
kit::Point PixelCenter(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

}  // namespace

CLineChart::~CLineChart() { GetTimerManager().RemoveTimer(timer_); }

void CLineChart::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    switch (attribute.id) {
      case ATTR_WIDTH: samples_.assign(std::max(attribute.Int(), 0), 0); break;
      case ATTR_FAN_RECORD:
        if (const auto* record = attribute.Block<FanRecord>()) record_ = *record;
        break;
      case ATTR_CHART_PARAMETERS:
        if (const auto* parameters = attribute.Block<ChartParameters>()) parameters_ = *parameters;
        break;
      case ATTR_PLOT_OFFSET_X: plotOffsetX_ = attribute.Int(); break;
      case ATTR_PLOT_OFFSET_Y: plotOffsetY_ = attribute.Int(); break;
      case ATTR_LINE_COLOR: lineColor_ = attribute.Color(); break;
      default: break;
    }
  }
  GetElement()->SetDrawImage(true);
  GetElement()->MarkDirty();
}

void CLineChart::ShiftInSample(uint16_t sample) {
  if (samples_.empty()) return;
  std::copy(samples_.begin() + 1, samples_.end(), samples_.begin());
  samples_.back() = sample;
  GetElement()->MarkDirty();
}

void CLineChart::SetFanRecord(const FanRecord& pixels) {
  record_ = pixels;
  GetElement()->MarkDirty();
}

void CLineChart::StartRefreshTimer(uint32_t ticks) {
  GetTimerManager().RemoveTimer(timer_);
  timer_ = GetTimerManager().AddClientTimer(this, ticks);
}

void CLineChart::Paint(CSurface& surface) {
  CWidget::Paint(surface);
  parameters_.mode == ChartMode::Samples ? PaintSamples(surface) : PaintCurve(surface);
}

void CLineChart::PaintSamples(CSurface& surface) const {
  if (samples_.empty() || parameters_.scale == 0) return;
  const int height = surface.Height();
  std::vector<kit::Point> outline;
  outline.reserve(samples_.size() + 2);
  for (int x = 0; const uint16_t sample : samples_) {
    const int y = height - height * std::min(sample, parameters_.scale) / parameters_.scale;
    outline.push_back(PixelCenter(x++, std::min(y, height - 1)));
  }
  const auto bottom = static_cast<float>(height);
  outline.push_back({outline.back().x, bottom});
  outline.push_back({0, bottom});

  kit::Canvas& canvas = surface.GetCanvas();
  if (const auto fill = GetImageLoader().LoadResourceImage(AppearanceOf(LOOK_NORMAL).image.set, PICTURE_CHART_FILL)) {
    const kit::CanvasScope scope(canvas);
    canvas.ClipPolygon(outline);
    canvas.DrawBitmapRect(*fill, {0, 0, static_cast<float>(surface.Width()), bottom});
  }
  canvas.DrawPolyline(std::span(outline).first(samples_.size()), {.color = SAMPLE_LINE_COLOR, .antiAlias = true});
}

void CLineChart::PaintCurve(CSurface& surface) const {
  FanCurve curve = record_.CurveOf(record_.profile);
  // Below its first point a manual curve runs at that point's duty, not at the minimum.
  if (record_.profile == FanProfile::Manual) curve.duties[0] = curve.duties[1];
  const auto at = [this](uint32_t x, uint32_t y) {
    return PixelCenter(static_cast<int>(x) + plotOffsetX_, static_cast<int>(y) + plotOffsetY_);
  };

  std::vector<kit::Point> line = {PixelCenter(plotOffsetX_, GetInnerElement()->GetHeight() - plotOffsetY_),
                                  at(0, curve.duties.front())};
  for (size_t i = 0; i < FAN_CURVE_POINTS; ++i) line.push_back(at(curve.temperatures[i], curve.duties[i]));
  line.push_back(at(surface.Width() - 2 * plotOffsetX_, curve.duties.back()));
  surface.GetCanvas().DrawPolyline(line, {.color = lineColor_, .antiAlias = true});
}
