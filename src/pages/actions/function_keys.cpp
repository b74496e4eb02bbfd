#include "pages/actions/function_keys.h"

#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_view.h"
#include "pages/actions/change_pages.h"
#include "pages/actions/exit_action_table.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/boot_order/boot_menu.h"
#include "pages/dialogs/message_box.h"
#include "pages/fan/fan_page.h"
#include "pages/favorites/favorites_page.h"
#include "pages/led/led_popup.h"
#include "pages/menu/page_display.h"
#include "pages/screenshot/screenshot.h"
#include "pages/search/search_page.h"
#include "pages/wizard/tuning_wizard.h"
#include "pages/zy/zy_mode.h"
#include "platform/uefi/simple_text_input.h"
#include "post/text_view/view_actions.h"
#include "strings/dialogs.h"
#include "strings/exit_actions.h"

// The text view runs these handlers too. It has no graphical page, so only the keys that have a text form of their own
// act there: help, previous values, defaults, save and leaving.
namespace {

// The pages from which the settings as a whole can be saved or reset.
bool IsMainPageShown() { return IsAdvancedPageShown() || IsZyPageShown(); }

void OnBootMenuKey() {
  if (IsZyPageShown()) ShowBootMenu();
}

void OnTuningWizardKey() {
  if (IsMainPageShown()) OpenTuningWizard();
}

void OnPreviousValuesKey() {
  if (Links.setupView) return RunTextExitAction(EXIT_DISCARD_VALUES);
  if (IsAdvancedPageShown()) OnLoadPreviousAction();
}

void OnVFanKey() {
  if (IsMainPageShown()) OpenVFanPage();
}

void OnEscKey() {
  if (Links.setupView) {
    RunTextExitAction(EXIT_DISCARD_AND_EXIT);
  } else if (IsAdvancedPageShown()) {
    ConfirmLeaveAdvancedMode();
  } else {
    ShowActivePage();
  }
}

// Without a modifier. F1, F2 and F5 carry the flag; the rows keep the order in which the keys are offered.
constexpr GuiHotKey Key(uint16_t scanCode, void (*handler)(), bool flag = false) {
  return {scanCode, 0, 0, handler, flag};
}

constexpr GuiHotKey GUI_HOT_KEY_TABLE[] = {
    Key(SCAN_F3, OnMyFavoriteKey),            //
    Key(SCAN_F4, OnLedKey),                   //
    Key(SCAN_F7, OnModeToggleKey),            //
    Key(SCAN_F8, OnBootMenuKey),              //
    Key(SCAN_F9, OnSearchKey),                //
    Key(SCAN_F12, OnPrintScreenKey),          //
    Key(SCAN_F6, OnVFanKey),                  //
    Key(SCAN_F10, OnSaveKey),                 //
    Key(SCAN_F2, OnPreviousValuesKey, true),  //
    Key(SCAN_F5, OnDefaultsKey, true),        //
    Key(SCAN_F1, OnHelpKey, true),            //
    Key(SCAN_ESC, OnEscKey),                  //
    Key(SCAN_F11, OnTuningWizardKey),
};

}  // namespace

std::span<const GuiHotKey> GuiHotKeyTable() { return GUI_HOT_KEY_TABLE; }

void OnHelpKey() {
  if (Links.setupView) return ShowTextViewHelp();
  if (IsAdvancedPageShown()) ShowConfirmDialog(STR_GENERAL_HELP, STR_HOT_KEY_HELP);
}

void OnSaveKey() {
  if (Links.setupView) return RunTextExitAction(EXIT_SAVE_AND_EXIT);
  if (IsMainPageShown()) ShowSaveChangeList();
}

void OnDefaultsKey() {
  if (Links.setupView) return RunTextExitAction(EXIT_LOAD_DEFAULTS);
  if (IsMainPageShown()) OnLoadDefaultsAction();
}
