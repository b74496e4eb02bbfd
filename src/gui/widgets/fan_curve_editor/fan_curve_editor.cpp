#include "gui/widgets/fan_curve_editor/fan_curve_editor.h"

#include <algorithm>

#include "gui/core/cursor_control.h"
#include "gui/widgets/fan_curve_editor/curve_plot.h"
#include "gui/widgets/line_chart/line_chart.h"
#include "pictures/fan.h"

namespace {

constexpr size_t FIRST_MOVABLE = CCurvePointLayout::FIRST_MOVABLE;
constexpr size_t LAST_MOVABLE = CCurvePointLayout::LAST_MOVABLE;
constexpr int HANDLE_SIZE = 21;
constexpr int HANDLE_REACH = 3;  // a press this far outside a handle still takes it
constexpr uint8_t DIMMED_ALPHA = 96;
constexpr kit::Color STORED_COLOR = 0xFFCCCCCC;
constexpr kit::Color EDITED_COLOR = 0xFFFF0000;

struct KeyStep {
  ActionCode action;
  int degrees;
  int percent;
};
constexpr KeyStep KEY_STEPS[] = {
    {ACTION_LEFT, -1, 0}, {ACTION_RIGHT, 1, 0},    {ACTION_UP, 0, 1},
    {ACTION_DOWN, 0, -1}, {ACTION_PAGE_UP, 0, 10}, {ACTION_PAGE_DOWN, 0, -10},
};

}  // namespace

CFanCurveEditor::CFanCurveEditor(CElement& parent)
    : CWidget(parent), plot_(GetInnerElement()->AddElement()), layout_(plot_->SetLayout(MakeRef<CCurvePointLayout>())) {
  for (CElement*& handle : handles_) {
    handle = plot_->AddElement();
    handle->SetLayoutExempt(true);
    handle->SetSize(HANDLE_SIZE, HANDLE_SIZE);
    handle->SetVisible(false);
  }
  GetElement()->SetNeedsRender(true);
}

void CFanCurveEditor::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    if (attribute.id == ATTR_FAN_RECORD && attribute.Block<FanRecord>()) SetRecord(*attribute.Block<FanRecord>());
    if (attribute.id == ATTR_PLOT_OFFSET_X) plotOffsetX_ = attribute.Int();
    if (attribute.id == ATTR_PLOT_OFFSET_Y) plotOffsetY_ = attribute.Int();
  }
  PlacePlot();
}

void CFanCurveEditor::SetRecord(const FanRecord& pixels) {
  record_ = pixels;
  fanStop_ = pixels.stopEnabled;
  layout_->SetPositions(pixels.manual);
  Redraw();
}

void CFanCurveEditor::SetEditorProfile(FanProfile profile) {
  profile_ = profile;
  const bool manual = profile == FanProfile::Manual;
  layout_->SetEnabled(manual);
  for (CElement* handle : handles_) handle->SetVisible(manual);
  SetState(GetState());
  Redraw();
}

void CFanCurveEditor::SetFanStop(bool stop) {
  fanStop_ = stop;
  Redraw();
}

void CFanCurveEditor::StorePointPositions() {
  record_.manual = GetPointPositions();
  record_.stopEnabled = fanStop_;
  Redraw();
}

void CFanCurveEditor::RestorePointPositions() {
  if (profile_ != FanProfile::Manual) return;
  layout_->SetPositions(record_.manual);
  StorePointPositions();
}

void CFanCurveEditor::ForgetPointChoice() {
  SetGrip(Grip::NONE);
  current_ = FIRST_MOVABLE;
  hovered_.reset();
  UpdateAppearance();
}

void CFanCurveEditor::SetState(WidgetState state) {
  CWidget::SetState(state);
  GetElement()->SetFocusEnabled(IsEditable());
  UpdateAppearance();
}

void CFanCurveEditor::Refresh() {
  if (GetElement()->IsFocusable()) GetApplication().AddFocusItemAll(GetElement(), IsEditable());
}

void CFanCurveEditor::UpdateAppearance() {
  for (size_t index = FIRST_MOVABLE; index <= LAST_MOVABLE; ++index) {
    uint16_t picture = index == hovered_ ? PICTURE_CURVE_POINT_HOVER : PICTURE_CURVE_POINT;
    if (index == current_ && IsFocused()) picture = PICTURE_CURVE_POINT_FOCUSED;
    if (index == current_ && grip_ != Grip::NONE) picture = PICTURE_CURVE_POINT_HELD;
    CElement* handle = handles_[index - FIRST_MOVABLE];
    Picture{.id = picture}.ShowOn(handle);
    const uint8_t alpha = IsDimmed() || !IsEditable() ? DIMMED_ALPHA : UINT8_MAX;
    if (alpha != handle->GetAlpha()) handle->SetAlpha(alpha);
  }
}

void CFanCurveEditor::Paint(CSurface& surface) {
  CWidget::Paint(surface);
  const CurvePlot plot(surface.GetCanvas(),
                       kit::IntRect::FromSize(plot_->GetX(), plot_->GetY(), plot_->GetWidth(), plot_->GetHeight()));
  plot.DrawGrid(AppearanceOf(LOOK_NORMAL).outlineColor);
  plot.DrawScales(AppearanceOf(LOOK_NORMAL).textColor, GetFontSize());
  if (GetState() == WIDGET_GREYED) return;
  if (profile_ != FanProfile::Manual) return plot.DrawPreset(record_.CurveOf(profile_), CLineChart::CURVE_COLOR);
  plot.DrawManual(record_.manual, fanStop_, STORED_COLOR);
  plot.DrawManual(GetPointPositions(), fanStop_, EDITED_COLOR);
}

std::optional<size_t> CFanCurveEditor::PointAt(const PointerEvent& event) const {
  if (!IsEditable()) return std::nullopt;
  const int x = GetElement()->GetAbsoluteX() + event.x;
  const int y = GetElement()->GetAbsoluteY() + event.y;
  for (size_t index = LAST_MOVABLE; index >= FIRST_MOVABLE; --index) {
    if (GetHandle(index)->GetScreenRect().Grown(HANDLE_REACH).Contains(x, y)) return index;
  }
  return std::nullopt;
}

void CFanCurveEditor::OnPointerDown(const PointerEvent& event) {
  const std::optional<size_t> point = PointAt(event);
  if (!point) return SetGrip(Grip::NONE);
  GetApplication().SetFocusAll(GetElement());
  current_ = *point;
  press_ = {event.x, event.y};
  pressPositions_ = GetPointPositions();
  SetGrip(Grip::POINTER);
}

void CFanCurveEditor::OnPointerDrag(const PointerEvent& event) {
  if (grip_ != Grip::POINTER) return;
  const int across = (event.x - press_.x) * PLOT_WIDTH / std::max(plot_->GetWidth(), 1);
  const int down = (event.y - press_.y) * PLOT_HEIGHT / std::max(plot_->GetHeight(), 1);
  MoveCurrentPoint(static_cast<int>(pressPositions_.temperatures[current_]) + across,
                   static_cast<int>(pressPositions_.duties[current_]) + down);
}

void CFanCurveEditor::OnPointerUp(const PointerEvent& /*event*/) {
  if (grip_ != Grip::POINTER) return;
  SetGrip(Grip::NONE);
  if (GetCallbackContext()) SendEvent(EVENT_CLICK);
}

void CFanCurveEditor::OnPointerHover(const PointerEvent& event) {
  const std::optional<size_t> point = PointAt(event);
  if (std::exchange(hovered_, point) == point) return;
  SetCursorImage(point ? PICTURE_CURSOR_HAND : PICTURE_CURSOR_ARROW);
  UpdateAppearance();
}

void CFanCurveEditor::OnPointerLeave(const PointerEvent& /*event*/) {
  if (!std::exchange(hovered_, std::nullopt)) return;
  SetCursorImage(PICTURE_CURSOR_ARROW);
  UpdateAppearance();
}

bool CFanCurveEditor::OnKey(ActionCode action) {
  if (IsEditable() && (grip_ == Grip::KEYS ? MoveByKey(action) : ChooseByKey(action))) return true;
  return CWidget::OnKey(action);
}

bool CFanCurveEditor::ChooseByKey(ActionCode action) {
  if (action == ACTION_ENTER) {
    SetGrip(Grip::KEYS);
  } else if (action == ACTION_LEFT && current_ > FIRST_MOVABLE) {
    --current_;
  } else if (action == ACTION_RIGHT && current_ < LAST_MOVABLE) {
    ++current_;
  } else {
    return false;
  }
  UpdateAppearance();
  return true;
}

bool CFanCurveEditor::MoveByKey(ActionCode action) {
  if (action == ACTION_ENTER || action == ACTION_ESCAPE) {
    SetGrip(Grip::NONE);
    return true;
  }
  const KeyStep* step = std::ranges::find(KEY_STEPS, action, &KeyStep::action);
  if (step == std::end(KEY_STEPS)) return false;
  const FanCurve positions = GetPointPositions();
  MoveCurrentPoint(TemperatureToX(XToTemperature(static_cast<int>(positions.temperatures[current_])) + step->degrees),
                   PercentToY(YToPercent(static_cast<int>(positions.duties[current_])) + step->percent));
  if (GetCallbackContext()) SendEvent(EVENT_CLICK);
  return true;
}

void CFanCurveEditor::MoveCurrentPoint(int x, int y) {
  layout_->MovePoint(current_, x, y);
  Redraw();
  TellWatcher();
}

void CFanCurveEditor::SetGrip(Grip grip) {
  if (std::exchange(grip_, grip) == grip) return;
  UpdateAppearance();
  TellWatcher();
}

void CFanCurveEditor::TellWatcher() const {
  if (!watcher_) return;
  const FanCurve positions = GetPointPositions();
  watcher_(grip_ == Grip::NONE ? nullptr : GetHandle(current_),
           XToTemperature(static_cast<int>(positions.temperatures[current_])),
           YToPercent(static_cast<int>(positions.duties[current_])));
}

void CFanCurveEditor::OnFocusGained() {
  CWidget::OnFocusGained();
  UpdateAppearance();
}

void CFanCurveEditor::OnFocusLost() {
  CWidget::OnFocusLost();
  SetGrip(Grip::NONE);
  UpdateAppearance();
}

void CFanCurveEditor::OnWidthChanged() {
  CWidget::OnWidthChanged();
  PlacePlot();
}

void CFanCurveEditor::OnHeightChanged() {
  CWidget::OnHeightChanged();
  PlacePlot();
}

void CFanCurveEditor::PlacePlot() {
  const CElement* inner = GetInnerElement();
  plot_->SetBounds(plotOffsetX_, plotOffsetY_, std::max(inner->GetWidth() - 2 * plotOffsetX_, 0),
                   std::max(inner->GetHeight() - 2 * plotOffsetY_, 0));
  Redraw();
}

void CFanCurveEditor::Redraw() {
  plot_->Relayout();
  GetElement()->MarkDirty();
}
