#include "pages/fan/fan_page.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "gui/widgets/fan_curve_editor/fan_curve_editor.h"
#include "pages/fan/fan_config.h"
#include "pages/fan/fan_page_layout.h"
#include "pages/fan/group_dialog.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/menu/tool_tips.h"
#include "pages/run_state.h"
#include "pages/theme.h"
#include "platform/firmware.h"

namespace {

using namespace fan_page;

// What has been edited but not applied lives in each fan's editor. The page is built at its first opening and kept.
struct FanPageState {
  std::unique_ptr<MenuNode> page;
  const FanListEntry* fan = FAN_LIST;
};

FanPageState& State() { return RunState<FanPageState>(); }

// Outlives the page's own state, which each opening replaces.
struct FanChart {
  void (*redraw)() = nullptr;
};

void RedrawFanChart() {
  if (const auto redraw = RunState<FanChart>().redraw) redraw();
}

MenuNode& Node(NodeId id) { return State().page->Get(id); }
const FanListEntry& CurrentFan() { return *State().fan; }
CFanCurveEditor& EditorOf(const FanListEntry& fan) { return *Node(EditorId(fan)).WidgetAs<CFanCurveEditor>(); }
CFanCurveEditor& Editor() { return EditorOf(CurrentFan()); }

// A board that tells nothing about its fans leaves their records empty.
bool IsKnown(const FanListEntry& fan) { return LiveFanRecord(fan.id).id == fan.id; }
bool IsManual() { return IsKnown(CurrentFan()) && Editor().GetProfile() == FanProfile::Manual; }

bool ManualCurveDiffers() {
  return PixelsToCurve(Editor().GetRecord().manual) != PixelsToCurve(Editor().GetPointPositions());
}

bool HasPendingEdits() {
  return IsManual() && (ManualCurveDiffers() || Editor().GetFanStop() != Editor().GetRecord().stopEnabled);
}

WidgetState EnabledIf(bool enabled) { return enabled ? WIDGET_NORMAL : WIDGET_GREYED; }
WidgetState ShownIf(bool shown, WidgetState state = WIDGET_NORMAL) { return shown ? state : WIDGET_HIDDEN; }

// The record as the editor shows it after a change of its limits: no manual point lies below them.
FanRecord WithinLimits(FanRecord record) {
  for (uint32_t& temperature : record.manual.temperatures) temperature = std::max(temperature, record.minTemperature);
  for (uint32_t& duty : record.manual.duties) duty = std::max(duty, record.minDuty);
  record.manual.duties.back() = FULL_DUTY;
  return record;
}

void LoadEditor(const FanListEntry& fan, const FanRecord& record) {
  EditorOf(fan).SetRecord(RecordToPixels(record));
  EditorOf(fan).SetEditorProfile(record.profile);
}

void MarkCurrentFanButton() {
  for (const FanListEntry& fan : FAN_LIST) {
    CWidget& button = *Node(FanButtonId(fan)).Widget();
    button.AppearanceOf(LOOK_NORMAL).fillColor = &fan == &CurrentFan() ? theme::ACCENT_WASH : theme::NO_PAINT;
    button.UpdateAppearance();
  }
}

void UpdatePage() { UpdateNodeTree(*State().page); }

void FocusProfile() {
  // The pump has no profile buttons, and the controls stay inactive for as long as the focus is in the list of fans.
  MenuNode* button = Node(SLIDER).Find(ProfileButtonId(Editor().GetProfile()));
  const bool focused = button && Node(SLIDER).item->conditionState != WIDGET_HIDDEN && FocusNode(*button);
  if (!focused && !FocusNode(Node(DRIVE_SWITCH))) FocusNode(Node(EXIT));
}

void UpdateAndFocusProfile() {
  UpdatePage();
  FocusProfile();
}

// While the focus is in the list, the controls belong to another fan than the one that it is on.
void SetControlsInactive(bool inactive) {
  std::vector<NodeId> controls = {DRIVE_SWITCH, EditorId(CurrentFan()), FAN_OFF_TOGGLE, UNDO, APPLY_ALL, APPLY};
  for (const FanProfile profile : PROFILES) controls.push_back(ProfileButtonId(profile));
  for (const NodeId id : controls) {
    CWidget& widget = *Node(id).Widget();
    widget.SetDimmed(inactive);
    widget.UpdateAppearance();
    widget.GetElement()->SetAcceptsPointer(!inactive);
  }
  RefreshNodeTree(Node(ACTIVE_FRAME).SetState(ShownIf(!inactive)));
}

void ApplyCurrentFan() {
  CFanCurveEditor& editor = Editor();
  editor.RestorePointPositions();
  const FanCurve curve = PixelsToCurve(editor.GetPointPositions());
  SetFanProfile(CurrentFan().id, editor.GetProfile(), &curve, editor.GetDrive(), editor.GetFanStop());
  RedrawFanChart();
  UpdateAndFocusProfile();
}

void OnFanButton(const FanListEntry& fan) {
  SetControlsInactive(false);
  State().fan = &fan;
  MarkCurrentFanButton();
  UpdateAndFocusProfile();
}

void OnProfileButton(FanProfile profile) {
  Editor().SetEditorProfile(profile);
  ApplyCurrentFan();
}

void OnDriveTypeSwitch(const WidgetEvent& event) {
  const FanDrive drive = event.Number() == 0u ? FanDrive::Dc : FanDrive::Pwm;
  const bool stop = drive == FanDrive::Dc && Editor().GetFanStop();
  SetFanType(CurrentFan().id, drive);
  Editor().SetRecord(RecordToPixels(WithinLimits(LiveFanRecord(CurrentFan().id))));
  Editor().SetFanStop(stop);
  ApplyCurrentFan();
}

void OnFanOffToggle() {
  Editor().SetFanStop(!Editor().GetFanStop());
  UpdatePage();
}

void OnFanCurveEdited() { UpdateNodeTree(Node(BUTTON_ROW)); }

void ShowPointTip(const CElement* handle, int degrees, int percent) {
  constexpr int CLEARANCE = 32;
  if (!handle) return HideToolTip();
  ShowToolTipAt(Format(GetHiiString(STR_FAN_POINT_TIP), degrees, percent), handle->GetScreenRect().right,
                handle->GetAbsoluteY() + CLEARANCE);
}

void OnUndo() {
  Editor().SetFanStop(Editor().GetRecord().stopEnabled);
  Editor().RestorePointPositions();
  UpdateAndFocusProfile();
}

void OnApply() {
  Editor().StorePointPositions();
  ApplyCurrentFan();
}

void OnApplyAll() {
  for (const FanListEntry* fan : RunFanGroupDialog(CurrentFan())) {
    SetFanProfile(fan->id, Editor().GetProfile(), nullptr, EditorOf(*fan).GetDrive(), EditorOf(*fan).GetFanStop());
  }
  OpenVFanPage();
}

void OnOptimizeAll() {
  EFI_HANDLE handle = nullptr;
  InstallProtocol<void>(handle, nullptr, FanPageSignalGuid);
  LoadSaveFanConfig();
  RedrawFanChart();
  // The platform may have shown a box of its own meanwhile.
  ShowNodePage(State().page.get(), nullptr);
  for (const FanListEntry& fan : FAN_LIST) LoadEditor(fan, WithinLimits(LiveFanRecord(fan.id)));
  UpdateAndFocusProfile();
}

void BindFans() {
  for (const FanListEntry& fan : FAN_LIST) {
    Node(FanButtonId(fan)).OnClick([&fan] { OnFanButton(fan); }).item->onFocus = SetControlsInactive;
    Node(EditorId(fan)).OnClick(OnFanCurveEdited).item->condition = [&fan] {
      return ShownIf(&fan == &CurrentFan(), EnabledIf(IsKnown(fan)));
    };
  }
  Node(FAN_NAME).item->value = [] { return TypedValue::Text(GetHiiString(CurrentFan().nameId)); };
  Node(CURVE_HINT).item->condition = [] { return ShownIf(IsManual()); };
}

void BindProfiles() {
  Node(SLIDER).item->condition = [] { return ShownIf(CurrentFan().id != FAN_PUMP); };
  for (const FanProfile profile : PROFILES) {
    Node(ProfileButtonId(profile)).OnClick([profile] { OnProfileButton(profile); }).item->condition = [] {
      return EnabledIf(IsKnown(CurrentFan()));
    };
    Node(ProfileKnobId(profile)).item->condition = [profile] {
      return ShownIf(IsKnown(CurrentFan()) && Editor().GetProfile() == profile);
    };
  }
}

void BindControls() {
  MenuItem& drive = *Node(DRIVE_SWITCH).item;
  drive.onClick = OnDriveTypeSwitch;
  drive.value = [] { return TypedValue::Number(Editor().GetDrive() == FanDrive::Pwm); };
  drive.condition = [] { return ShownIf(IsKnown(CurrentFan())); };

  Node(FAN_OFF_TOGGLE).OnClick(OnFanOffToggle).item->value = [] { return TypedValue::Number(Editor().GetFanStop()); };
  Node(FAN_OFF_TOGGLE).item->condition = Node(FAN_OFF_TEXT).item->condition = [] {
    return ShownIf(Editor().GetRecord().stopSupported, EnabledIf(IsManual()));
  };

  Node(UNDO).OnClick(OnUndo).item->condition = [] { return EnabledIf(HasPendingEdits()); };
  Node(APPLY).OnClick(OnApply).item->condition = Node(UNDO).item->condition;
  Node(APPLY_ALL).OnClick(OnApplyAll).item->condition = [] {
    return ShownIf(CurrentFan().group != FanGroup::None && IsKnown(CurrentFan()) && !IsManual());
  };
  Node(OPTIMIZE_ALL).OnClick(OnOptimizeAll);
  Node(EXIT).OnClick(ShowActivePage);
  Node(ROOT).item->onCancel = ShowActivePage;
}

void BuildPage() {
  State() = {BuildTree()};
  BindFans();
  BindProfiles();
  BindControls();
  // The conditions ask the editors, which must exist before the page is first refreshed.
  CreateNodeTreeWidgets(*State().page);
  for (const FanListEntry& fan : FAN_LIST) EditorOf(fan).SetPointWatcher(ShowPointTip);
}

bool IsKept() { return State().page && State().page->element; }

// The widgets of an earlier opening outlive it. What a visit changes besides the fans' records, which are loaded anew,
// goes back to how a new page starts: the processor's fan, the first point chosen and none held, and every node asked
// again when the page is shown, as those of a new tree are. The controls are active again once the focus has left the
// list of fans, as it does when the page is left.
void ResetPage() {
  State().fan = FAN_LIST;
  for (const FanListEntry& fan : FAN_LIST) EditorOf(fan).ForgetPointChoice();
  MarkNodeTreeDirty(*State().page);
}

bool IsShown() { return State().page && State().page.get() == ShownPage(); }

}  // namespace

void OpenVFanPage() {
  // The page beneath stays in view, and remembers its focus; only this page itself makes way before it is shown again.
  if (IsShown()) ShowActivePage();
  LoadSaveFanConfig();
  RedrawFanChart();
  if (IsKept()) {
    ResetPage();
  } else {
    BuildPage();
  }
  for (const FanListEntry& fan : FAN_LIST) LoadEditor(fan, LiveFanRecord(fan.id));
  MarkCurrentFanButton();
  // Showing it refreshes the whole tree.
  ShowNodePage(State().page.get(), nullptr);
  FocusProfile();
}

void AttachVFanButton(MenuNode& button) { AttachToolTip(button.OnClick(OpenVFanPage), STR_FAN_TIP); }

void SetFanChartRedraw(void (*redraw)()) { RunState<FanChart>().redraw = redraw; }
