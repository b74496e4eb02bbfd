/*
 * Runs a modal dialog with a toggle for each fan of a group and returns the fans that are on when
 * OK is pressed. The rows come from FAN_LIST, and the given fan's own row is fixed on. Handlers
 * work on the function's locals by reference, which is sound because they run inside RunModal.
 */
#include "pages/fan/group_dialog.h"

#include "engine/hii/hii_strings.h"
#include "gui/widgets/image_toggle/image_toggle.h"
#include "pages/dialogs/dialog.h"
#include "pages/menu/node_widgets.h"
#include "pages/theme.h"
#include "strings/post_dialogs.h"

namespace {

constexpr int TOGGLE_SIZE = 3 * theme::GRID;
constexpr int LABEL_INDENT = 5 * theme::GRID;

struct Member {
  const FanListEntry* fan;
  MenuNode* toggle;
};

bool IsOn(const MenuNode& toggle) { return toggle.WidgetAs<CImageToggle>()->IsOn(); }
void SetOn(MenuNode& toggle, bool on) { toggle.WidgetAs<CImageToggle>()->SetOn(on); }

MenuNode& AddToggleRow(Dialog& dialog, uint16_t textId) {
  const Box row = dialog.TakeRow(TOGGLE_SIZE);
  dialog.Add(WidgetType::Text, {row.x + LABEL_INDENT, row.y, row.width - LABEL_INDENT, row.height}, theme::TEXT)
      .SetText(textId);
  return dialog.Add(WidgetType::ImageToggle, Square(row.x, row.y, TOGGLE_SIZE), theme::IMAGE_TOGGLE);
}

// The fans that "Apply ALL" turns on stay so for as long as it is on itself.
void SetAll(std::span<const Member> others, bool on) {
  for (const Member& member : others) {
    // A fan already picked by hand is passed over and stays clickable. Turning the row off clears
    // each fan that is then on, hand-picked ones included.
    if (IsOn(*member.toggle) == on) continue;
    SetOn(*member.toggle, on);
    RefreshNodeTree(member.toggle->SetState(on ? WIDGET_GREYED : WIDGET_NORMAL));
  }
}

}  // namespace

std::vector<const FanListEntry*> RunFanGroupDialog(const FanListEntry& fan) {
  Dialog dialog(GetHiiString(fan.group == FanGroup::Chassis ? STR_CHASSIS_GROUP : STR_EXTENSION_GROUP), u"");
  std::vector<Member> others;
  for (const FanListEntry& member : FAN_LIST) {
    if (member.group != fan.group) continue;
    MenuNode& toggle = AddToggleRow(dialog, member.nameInGroupId);
    if (member.id == fan.id) {
      // Left out of `others`, so that SetAll can neither clear nor release it.
      toggle.SetValue(TypedValue::Number(1)).SetState(WIDGET_GREYED);
    } else {
      // The capture refers to the node itself and outlasts this iteration, so the dialog must keep
      // its nodes in place as rows are added.
      others.push_back({&member, &toggle.OnClick([&toggle] { SetOn(toggle, !IsOn(toggle)); })});
    }
  }
  dialog.AddRow(WidgetType::Image, 1, theme::RULE);
  MenuNode& all = AddToggleRow(dialog, STR_GROUP_APPLY_ALL);
  all.OnClick([&] {
    SetOn(all, !IsOn(all));
    SetAll(others, IsOn(all));
  });

  std::vector<const FanListEntry*> chosen;
  dialog.AddButton(STR_OK, [&] {
    // Filled by OK alone, so after Cancel the caller loops over nothing.
    chosen = {&fan};
    for (const Member& member : others) {
      if (IsOn(*member.toggle)) chosen.push_back(member.fan);
    }
    Dialog::End();
  });
  dialog.AddButton(STR_CANCEL, Dialog::End);
  dialog.RunModal();
  return chosen;
}
