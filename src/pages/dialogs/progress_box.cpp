#include "pages/dialogs/progress_box.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "gui/core/application.h"
#include "gui/core/paint_manager.h"
#include "pages/dialogs/dialog.h"
#include "pages/menu/page_display.h"
#include "pages/run_state.h"
#include "pages/theme.h"
#include "platform/firmware.h"
#include "platform/scope_exit.h"
#include "post/keys/pointer_adapter.h"
#include "strings/dialogs.h"

namespace {

constexpr int BOX_WIDTH = 576;
constexpr int TEXT_HEIGHT = 3 * theme::GRID;
constexpr int BAR_HEIGHT = 2 * theme::GRID;
constexpr uint64_t COMPLETE = 100;
// The work is not over until the box closes. From there on the dots show that it goes on.
constexpr uint64_t HIGHEST_SHOWN = 99;
constexpr size_t MAX_DOTS = 3;

constexpr AttributeRecord BAR[] = {{ATTR_BACKGROUND, theme::RAISED}};

struct ProgressState {
  std::unique_ptr<MenuNode> root;
  MenuNode* text = nullptr;
  MenuNode* bar = nullptr;
  std::u16string title;
  std::u16string message;
  size_t dots = 0;
};

void BuildProgressBox(ProgressState& state, std::u16string_view title, std::u16string_view message) {
  Dialog dialog(title, message, BOX_WIDTH);
  state.text = &dialog.AddRow(WidgetType::Text, TEXT_HEIGHT, theme::CAPTION);
  state.bar = &dialog.AddRow(WidgetType::ProgressBar, BAR_HEIGHT, BAR);
  state.root = dialog.Finish();
  state.root->item->onCancel = [] {};
  state.title = title;
  state.message = message;
}

std::u16string NextProgressText(ProgressState& state, uint64_t percent) {
  std::u16string text = Format(GetHiiString(STR_PROGRESS_PERCENT), std::min(percent, HIGHEST_SHOWN));
  if (percent >= COMPLETE) {
    text.append(state.dots, u'.');
    state.dots = (state.dots + 1) % (MAX_DOTS + 1);
  }
  return text;
}

void SetPointerVisible(bool visible) {
  if (CElement* cursor = GetPaintManager().GetCursorElement()) cursor->SetVisible(visible);
  if (const PointerAdapter* adapter = GetApplication().GetPointerAdapter()) {
    adapter->Protocol()->SetCursorState(adapter->Protocol(), visible ? POINTER_CURSOR_GRAPHICAL : POINTER_CURSOR_OFF);
  }
}

void ShowProgress(ProgressState& state, std::u16string_view title, std::u16string_view message,
                  std::u16string_view progressText, uint64_t percent) {
  if (!state.root || title != state.title || message != state.message) BuildProgressBox(state, title, message);
  state.text->SetText(progressText);
  state.bar->SetValue(TypedValue::Number(std::min(percent, COMPLETE)));
  ShowNodePage(state.root.get(), nullptr);
  RunDialogLoop();
}

}  // namespace

EFI_STATUS GuiProgressBox(uint8_t action, std::u16string_view title, std::u16string_view message, uint64_t percent,
                          void** box) {
  ProgressState& state = RunState<ProgressState>();
  switch (action) {
    case PROGRESS_BOX_OPEN:
      SetPointerVisible(false);
      ShowProgress(state, title, message, u"", percent);
      break;
    case PROGRESS_BOX_UPDATE:
      if (!box) return EFI_UNSUPPORTED;
      ShowProgress(state, title, message, NextProgressText(state, percent), percent);
      break;
    case PROGRESS_BOX_CLOSE:
      SetPointerVisible(true);
      state = {};
      ShowActivePage();
      break;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GuiProgressBoxEntry(uint8_t action, const char16_t* title, const char16_t* message,
                                      const char16_t* /*legend*/, uint64_t percent, void** box, PostKey* /*key*/) {
  if (!SystemTable()->ConOut) return EFI_NOT_READY;
  const auto onePass = GetApplication().ShowProgress();
  return GuiProgressBox(action, title ? title : u"", message ? message : u"", percent, box);
}
