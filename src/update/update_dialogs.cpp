#include "update/update_dialogs.h"

#include "engine/hii/hii_strings.h"
#include "gui/core/application.h"
#include "pages/menu/node_widgets.h"
#include "pages/run_state.h"
#include "pages/theme.h"
#include "pictures/update.h"
#include "platform/firmware.h"
#include "platform/scope_exit.h"
#include "strings/update.h"

namespace {

constexpr int TILE_HEIGHT = 18 * theme::GRID;
constexpr int TILE_GAP = 2 * theme::GRID;
constexpr int ICON_SIZE = 7 * theme::GRID;
constexpr int MARK_SIZE = 3 * theme::GRID;
constexpr int CAPTION_TOP = 11 * theme::GRID;

constexpr auto TILE = Extend(theme::FRAMED, {{ATTR_FILL_COLOR_FOCUSED, theme::ACCENT_WASH},
                                             {ATTR_FILL_COLOR_HOVER_FOCUSED, theme::ACCENT_WASH}});
constexpr auto CAPTION = Extend(theme::TEXT, {{ATTR_TEXT_ALIGN, ALIGN_CENTER}});
constexpr AttributeRecord MARK[] = {{ATTR_IMAGE_ID, PICTURE_UPDATE_CHOSEN}};

struct ChoiceState {
  const Choice* selected = nullptr;
};

void OnTilePressed(MenuNode& root, const Choice& choice) {
  if (std::exchange(RunState<ChoiceState>().selected, &choice) == &choice) return choice.proceed();
  UpdateNodeTree(root);
}

void OnNext() {
  if (const Choice* selected = RunState<ChoiceState>().selected) selected->proceed();
}

MenuNode& AddDecoration(Dialog& dialog, WidgetType type, const Box& box, AttributeList style) {
  MenuNode& node = dialog.Add(type, box, style);
  node.ignoresPointer = true;
  return node;
}

MenuNode& AddTile(Dialog& dialog, const Box& box, const Choice& choice) {
  MenuNode& tile = dialog.Add(WidgetType::Button, box, TILE);
  tile.OnClick([&tile, &choice] { OnTilePressed(tile.Root(), choice); });

  const AttributeRecord picture[] = {{ATTR_IMAGE_ID, choice.pictureId}};
  const Box icon = Square(box.x + (box.width - ICON_SIZE) / 2, box.y + 3 * theme::GRID, ICON_SIZE);
  AddDecoration(dialog, WidgetType::Image, icon, picture);
  const Box caption = {box.x + theme::GRID, box.y + CAPTION_TOP, box.width - 2 * theme::GRID, 6 * theme::GRID};
  AddDecoration(dialog, WidgetType::Text, caption, CAPTION).SetText(choice.textId);
  const Box mark = Square(box.x + box.width - MARK_SIZE - TILE_GAP, box.y + TILE_GAP, MARK_SIZE);
  AddDecoration(dialog, WidgetType::Image, mark, MARK).item->condition = [&choice] {
    return RunState<ChoiceState>().selected == &choice ? WIDGET_NORMAL : WIDGET_HIDDEN;
  };
  return tile;
}

}  // namespace

EscapeWatch::EscapeWatch() { GetApplication().AddKeyListener(this); }

EscapeWatch::~EscapeWatch() { GetApplication().RemoveKeyListener(this); }

bool EscapeWatch::OnKey(ActionCode action) {
  pressed_ = pressed_ || action == ACTION_ESCAPE;
  return false;
}

bool EscapeWatch::Pressed() {
  // A timer's pass of the modal loop reads the keyboard too, and must not run in the middle of this.
  const ScopedTpl tpl(TPL_CALLBACK);
  GetApplication().PollKeyboard();
  return pressed_;
}

void RepaintOnce() {
  const auto onePass = GetApplication().ShowProgress();
  RunDialogLoop();
}

bool KeepFromFunctionKeys(const WidgetEvent& /*event*/) {
  return GetApplication().GetCurrentKey().scanCode != SCAN_F12;
}

void IgnoreInput(MenuNode& root) {
  root.item->onCancel = [] {};
  root.item->onKey = [](const WidgetEvent&) { return true; };
}

void ShowUpdateDialog(Dialog& dialog, MenuNode* focus, void (*onEscape)()) {
  std::unique_ptr<MenuNode> root = dialog.Finish();
  root->item->onKey = KeepFromFunctionKeys;
  root->item->onCancel = onEscape;
  ShowDialogPage(std::move(root), focus);
}

void ShowWaitDialog(uint16_t titleId, uint16_t textId) {
  std::unique_ptr<MenuNode> root = Dialog(GetHiiString(titleId), GetHiiString(textId)).Finish();
  IgnoreInput(*root);
  ShowDialogPage(std::move(root));
  RepaintOnce();
}

void ShowChoiceDialog(uint16_t titleId, uint16_t promptId, std::span<const Choice> choices, Cancellable cancellable,
                      void (*onEscape)()) {
  RunState<ChoiceState>().selected = nullptr;
  Dialog dialog(GetHiiString(titleId), GetHiiString(promptId), Dialog::WIDE);
  Box box = dialog.TakeRow(TILE_HEIGHT);
  const int pitch = (box.width + TILE_GAP) / static_cast<int>(choices.size());
  box.width = pitch - TILE_GAP;
  MenuNode* first = nullptr;
  for (const Choice& choice : choices) {
    MenuNode& tile = AddTile(dialog, box, choice);
    if (!first) first = &tile;
    box.x += pitch;
  }
  dialog.AddButton(STR_FLASH_NEXT, OnNext);
  if (cancellable == Cancellable::Yes) dialog.AddButton(STR_FLASH_CANCEL, GoBackToPreviousPage);
  ShowUpdateDialog(dialog, first, onEscape);
}
