// Draws the curve of a fan's profile over a grid. In the manual profile its three middle points can be dragged, or
// chosen with Left and Right, picked up with Enter and moved with the arrows.
//
// Reports EVENT_CLICK when a point is let go, and after each move by key.
#pragma once

#include <functional>
#include <optional>

#include "gui/core/widget.h"
#include "gui/widgets/fan_curve_editor/curve_point_layout.h"

class CFanCurveEditor final : public CWidget {
 public:
  // Told of the point that is being moved, and with a null handle when that ends.
  using PointWatcher = std::function<void(const CElement* handle, int degrees, int percent)>;

  explicit CFanCurveEditor(CElement& parent);

  // ATTR_FAN_RECORD, and ATTR_PLOT_OFFSET_X and _Y: the margins around the plot, which hold the scales.
  void ApplyAttributes(AttributeList attributes) override;
  CElement* GetContentElement() override { return plot_; }
  void SetPointWatcher(PointWatcher watcher) { watcher_ = std::move(watcher); }

  // The fan as it was last stored, in the units of RecordToPixels.
  const FanRecord& GetRecord() const { return record_; }
  // Also takes its drive type and fan stop, and moves the points to its manual curve.
  void SetRecord(const FanRecord& pixels);

  FanProfile GetProfile() const { return profile_; }
  void SetEditorProfile(FanProfile profile);
  FanDrive GetDrive() const { return record_.drive; }
  bool GetFanStop() const { return fanStop_; }
  void SetFanStop(bool stop);

  FanCurve GetPointPositions() const { return layout_->GetPositions(); }
  // The record takes the points and the fan stop.
  void StorePointPositions();
  // In the manual profile: the points return to the record's, and the record takes the fan stop.
  void RestorePointPositions();
  // As a new editor: the first movable point is the chosen one, and none is held or under the pointer.
  void ForgetPointChoice();
  // The handle of a movable point.
  const CElement* GetHandle(size_t index) const { return handles_[index - CCurvePointLayout::FIRST_MOVABLE]; }

  // Only the manual profile takes the focus.
  void SetState(WidgetState state) override;
  void Refresh() override;
  void UpdateAppearance() override;

  void Paint(CSurface& surface) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(ActionCode action) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  enum class Grip { NONE, POINTER, KEYS };

  bool IsEditable() const { return profile_ == FanProfile::Manual && GetState() == WIDGET_NORMAL; }
  std::optional<size_t> PointAt(const PointerEvent& event) const;
  bool MoveByKey(ActionCode action);
  bool ChooseByKey(ActionCode action);
  void MoveCurrentPoint(int x, int y);
  void SetGrip(Grip grip);
  void TellWatcher() const;
  void PlacePlot();
  void Redraw();

  CElement* plot_;
  CCurvePointLayout* layout_;
  std::array<CElement*, FAN_CURVE_POINTS - 2> handles_;
  int plotOffsetX_ = 0;
  int plotOffsetY_ = 0;
  FanRecord record_ = {};
  FanProfile profile_ = FanProfile::Manual;
  bool fanStop_ = false;
  PointWatcher watcher_;

  size_t current_ = CCurvePointLayout::FIRST_MOVABLE;
  std::optional<size_t> hovered_;
  Grip grip_ = Grip::NONE;
  // Where a drag began: the pointer in pixels, and the point in the plot's units.
  PointerEvent press_;
  FanCurve pressPositions_ = {};
};
