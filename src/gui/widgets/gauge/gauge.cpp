#include "gui/widgets/gauge/gauge.h"

namespace {

constexpr int FULL_SCALE = 900;
constexpr int FULL_TURN = 360;
constexpr int QUARTER_TURN = 90;
constexpr int PIVOT = 100;

constexpr kit::Color INK = 0xFF404040;
constexpr int VALUE_FONT_SIZE = 18;
constexpr float VALUE_POSITION = 0.57f;
constexpr float RADIUS_FRACTION = 0.8f;
constexpr float NUMBER_SIZE = 10;
constexpr float NUMBER_DROP = 20;  // from a tick's inner end to its number's baseline

struct Tick {
  int everyDegrees;
  float width;
  float length;
  kit::Color color;
};
constexpr Tick MAJOR_TICK = {30, 3, 8, 0xFFD06515};
constexpr Tick MINOR_TICK = {6, 2, 5, INK};

void DrawTick(kit::Canvas& canvas, const Tick& tick, kit::Point top) {
  canvas.DrawLine(top, {top.x, top.y + tick.length},
                  {.color = tick.color, .strokeWidth = tick.width, .antiAlias = true});
}

void DrawNumber(kit::Canvas& canvas, int number, kit::Point tickTop) {
  const std::u16string digits = IntToDecimalString(number);
  const float width = NUMBER_SIZE * static_cast<float>(digits.size()) / 2;
  canvas.DrawText(digits, {tickTop.x - width / 2, tickTop.y + MAJOR_TICK.length + NUMBER_DROP},
                  {.color = INK, .antiAlias = true, .textSize = NUMBER_SIZE});
}

}  // namespace

CGauge::CGauge(CElement& parent)
    : CWidget(parent),
      layerA_(GetInnerElement()->AddElement()),
      layerB_(GetInnerElement()->AddElement()),
      label_(GetInnerElement()->Add<CLabel>()) {
  for (CElement* layer : {layerA_, layerB_}) {
    layer->SetPivotX(PIVOT);
    layer->SetPivotY(PIVOT);
  }
  CElement* label = label_->GetElement();
  label->SetForegroundColor(INK);
  label->SetAutoSizeBoth(true);
  label->SetHAlign(ALIGN_CENTER);
  label_->SetFontSize(VALUE_FONT_SIZE);
  label_->SetText(u"0");
  GetElement()->SetNeedsRender(true);
}

void CGauge::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  Picture background, layerA, layerB;
  for (const AttributeRecord& attribute : attributes) {
    switch (attribute.id) {
      case ATTR_GAUGE_START_ANGLE: startAngle_ = attribute.Int(); break;
      case ATTR_GAUGE_END_ANGLE: endAngle_ = attribute.Int(); break;
      case ATTR_GAUGE_BACKGROUND_FILE: background.file = attribute.Guid(); break;
      case ATTR_GAUGE_BACKGROUND_SET: background.set = attribute.Guid(); break;
      case ATTR_GAUGE_BACKGROUND_ID: background.id = attribute.ImageId(); break;
      case ATTR_GAUGE_LAYER_A_FILE: layerA.file = attribute.Guid(); break;
      case ATTR_GAUGE_LAYER_A_SET: layerA.set = attribute.Guid(); break;
      case ATTR_GAUGE_LAYER_A_ID: layerA.id = attribute.ImageId(); break;
      case ATTR_GAUGE_LAYER_B_FILE: layerB.file = attribute.Guid(); break;
      case ATTR_GAUGE_LAYER_B_SET: layerB.set = attribute.Guid(); break;
      case ATTR_GAUGE_LAYER_B_ID: layerB.id = attribute.ImageId(); break;
      default: break;
    }
  }
  background.ShowOn(GetElement());
  layerA.ShowOn(layerA_);
  layerB.ShowOn(layerB_);
  GetElement()->MarkDirty();
}

void CGauge::SetValue(const TypedValue& value) {
  CWidget::SetValue(value);
  const auto reading = static_cast<uint16_t>(value.AsNumber());
  const double sweep = static_cast<double>(endAngle_ - startAngle_) * reading / FULL_SCALE;
  for (CElement* layer : {layerA_, layerB_}) layer->SetRotation(static_cast<int>(sweep + startAngle_ + QUARTER_TURN));

  const RangeData* range = GetValueData<RangeData>();
  const DisplayFormat format = range && IsSignedKind(GetValueKind()) ? range->format : DISPLAY_SIGNED;
  if (const auto text = FormatValue(TypedValue::Number(reading), GetValueKind(), format)) label_->SetText(*text);
}

void CGauge::Paint(CSurface& surface) {
  const kit::Point center = {static_cast<float>(surface.Width()) / 2, static_cast<float>(surface.Height()) / 2};
  const kit::Point top = {center.x, center.y * (1 - RADIUS_FRACTION)};
  const int span = endAngle_ - startAngle_;

  kit::Canvas& canvas = surface.GetCanvas();
  for (int angle = 0; angle <= span; angle += MINOR_TICK.everyDegrees) {
    const kit::CanvasScope scope(canvas);
    canvas.Rotate(static_cast<float>(QUARTER_TURN + startAngle_ + angle), center);
    const bool major = angle % MAJOR_TICK.everyDegrees == 0;
    DrawTick(canvas, major ? MAJOR_TICK : MINOR_TICK, top);
    // The first tick has no number, and on a full circle the last lies on top of it.
    const bool closesCircle = angle == FULL_TURN && span == FULL_TURN;
    if (major && angle != 0 && !closesCircle) DrawNumber(canvas, FULL_SCALE * angle / span, top);
  }
}

void CGauge::OnWidthChanged() {
  CWidget::OnWidthChanged();
  for (CElement* layer : {layerA_, layerB_}) layer->SetWidth(GetInnerElement()->GetWidth());
}

void CGauge::OnHeightChanged() {
  CWidget::OnHeightChanged();
  const int height = GetInnerElement()->GetHeight();
  for (CElement* layer : {layerA_, layerB_}) layer->SetHeight(height);
  label_->GetElement()->SetY(static_cast<int>(static_cast<float>(height) * VALUE_POSITION));
}
