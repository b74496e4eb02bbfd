#include "post/text_view/hot_keys.h"

#include <algorithm>

#include "engine/hii/callback_context.h"
#include "engine/setup_data/setup_data.h"
#include "platform/uefi/simple_text_input.h"
#include "post/post_pages.h"
#include "post/post_session.h"
#include "post/text/text_screen.h"
#include "post/text_view/text_application.h"
#include "post/text_view/view_actions.h"

namespace {

struct LegendKey {
  uint16_t scanCode;
  char16_t character;
};
// One per line of the legend.
constexpr LegendKey LEGEND_KEYS[] = {{SCAN_RIGHT, 0}, {SCAN_DOWN, 0}, {0, u'\r'},    {0, u'+'},    {SCAN_F1, 0},
                                     {SCAN_F2, 0},    {SCAN_F5, 0},   {SCAN_F10, 0}, {SCAN_ESC, 0}};

void OnMainFrameClick(const ActionRecord& action) {
  if (action.pointer.event == TEXT_POINTER_CANCEL) RunTextExitAction(EXIT_DISCARD_AND_EXIT);
}

void OnLegendClick(const ActionRecord& action) {
  const size_t line = action.pointer.row - FrameLayoutOf(FRAME_NAV_HELP).top;
  if (action.Code() != ACTION_CLICK || line >= std::size(LEGEND_KEYS)) return;
  ActionRecord press = {.kind = ActionKind::Key};
  press.key.scanCode = LEGEND_KEYS[line].scanCode;
  press.key.character = LEGEND_KEYS[line].character;
  TextView()->Dispatch(press);
}

// In cells, inclusive.
struct HotClickEntry {
  uint32_t left, top, right, bottom;
  void (*handler)(const ActionRecord& action);
};
constexpr HotClickEntry HOT_CLICKS_100[] = {
    {1, 3, 65, 29, OnMainFrameClick}, {67, 3, 99, 14, nullptr}, {67, 16, 99, 29, OnLegendClick}};
constexpr HotClickEntry HOT_CLICKS_80[] = {
    {1, 3, 52, 21, OnMainFrameClick}, {54, 3, 78, 11, nullptr}, {54, 13, 78, 21, OnLegendClick}};

class TextHotKey : public TextObject {
 public:
  explicit TextHotKey(const GuiHotKey& row) : row_(row) {}

  EFI_STATUS ProcessAction(ActionRecord& action) override {
    if (!action.IsKey() || !MatchKey(action.key, row_.scanCode, row_.character, row_.shiftState))
      return EFI_UNSUPPORTED;
    row_.handler();
    action = {};
    return EFI_SUCCESS;
  }

 private:
  const GuiHotKey& row_;
};

class TextHotClick : public TextObject {
 public:
  explicit TextHotClick(const HotClickEntry& region) : region_(region) {}

  EFI_STATUS ProcessAction(ActionRecord& action) override {
    const TextPointerRecord& at = action.pointer;
    const bool inside =
        at.column >= region_.left && at.column <= region_.right && at.row >= region_.top && at.row <= region_.bottom;
    if (action.kind != ActionKind::Pointer || !inside || IsModalPage(Browsing().currentPage)) return EFI_UNSUPPORTED;
    if (region_.handler) region_.handler(action);
    action = {};
    return EFI_SUCCESS;
  }

 private:
  const HotClickEntry& region_;
};

}  // namespace

std::unique_ptr<TextObject> CreateTextHotKey(const GuiHotKey& row) { return std::make_unique<TextHotKey>(row); }

std::vector<std::unique_ptr<TextObject>> CreateHotKeysAndClicks() {
  std::vector<std::unique_ptr<TextObject>> objects;
  for (const GuiHotKey& row : CurrentPost().pages->GuiHotKeyTable()) objects.push_back(CreateTextHotKey(row));
  const bool large = FrameLayoutOf(FRAME_TITLE).width == MAX_TEXT_COLUMNS;
  for (const HotClickEntry& region : large ? HOT_CLICKS_100 : HOT_CLICKS_80) {
    objects.push_back(std::make_unique<TextHotClick>(region));
  }
  return objects;
}
