#include "pages/led/led_popup.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "pages/cached_settings.h"
#include "pages/dialogs/dialog.h"
#include "pages/menu/page_display.h"
#include "pages/menu/popup_place.h"
#include "pages/menu/setup_composer.h"
#include "pages/menu/tool_tips.h"
#include "pages/run_state.h"
#include "pages/theme.h"
#include "strings/led.h"

namespace {

struct LedMode {
  uint16_t textId;
  bool functional;
  bool lighting;
};

constexpr LedMode LED_MODES[] = {
    {STR_LED_ALL_ON, true, true},
    {STR_LED_STEALTH, false, false},
    {STR_LED_IRID_ONLY, false, true},
    {STR_LED_IRID_OFF, true, false},
};

// Each group of LEDs has two bytes, which are set alike.
constexpr size_t GROUP_SIZE = 2;
constexpr size_t FUNCTIONAL_LEDS_OFFSET = 315;

struct LedBytes {
  MutableByteSpan functional;
  MutableByteSpan lighting;
};

std::optional<LedBytes> FindLedBytes() {
  const MutableByteSpan setup = FindCachedSettings(u"Setup", FUNCTIONAL_LEDS_OFFSET + GROUP_SIZE);
  const MutableByteSpan lighting = FindCachedSettings(u"SetupLedData", GROUP_SIZE);
  if (setup.empty() || lighting.empty()) return std::nullopt;
  return LedBytes{setup.subspan(FUNCTIONAL_LEDS_OFFSET, GROUP_SIZE), lighting.first(GROUP_SIZE)};
}

size_t CurrentMode(const LedBytes& bytes) {
  const auto isCurrent = [&](const LedMode& mode) {
    return mode.functional == (bytes.functional[0] || bytes.functional[1]) && mode.lighting == (bytes.lighting[0] == 1);
  };
  return std::ranges::find_if(LED_MODES, isCurrent) - LED_MODES;
}

OptionsData ModeNames() {
  OptionsData names;
  for (const LedMode& mode : LED_MODES) names.options.push_back(GetHiiString(mode.textId));
  return names;
}

void OnLedPopup(const WidgetEvent& event) {
  const size_t row = event.Number().value_or(std::size(LED_MODES));
  if (const auto bytes = FindLedBytes(); bytes && row < std::size(LED_MODES)) {
    std::ranges::fill(bytes->functional, LED_MODES[row].functional);
    std::ranges::fill(bytes->lighting, LED_MODES[row].lighting);
  }
  GoBackToPreviousPage();
  Composer().RefreshPagesAfterAction();
}

enum : NodeId { ROOT = 1, LIST };

constexpr auto MODE_LIST =
    Extend(theme::OPTION_LIST, {{ATTR_LIST_AUTO_SIZE, true}, {ATTR_CANCEL_ON_OUTSIDE_RELEASE, true}});

// The root covers the screen, so that the click that closes the list does nothing else.
constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT, NO_NODE, WidgetType::Page, FULL_SCREEN},
    {LIST, ROOT, WidgetType::OptionList, {0, 0, 176, 300}, MODE_LIST},
};

void OpenLedPopup(const MenuNode& button) {
  const std::optional<LedBytes> bytes = FindLedBytes();
  if (!bytes) return;
  std::unique_ptr<MenuNode> root = BuildMenuTree(TEMPLATE);
  MenuNode& list = root->Get(LIST);
  list.SetValue(TypedValue::Number(CurrentMode(*bytes)));
  list.item->data = ModeNames;
  list.item->onClick = OnLedPopup;
  ShowDialogPage(std::move(root), &list);
  PlaceBelow(list, button);
}

struct LedButtons {
  std::vector<Ref<MenuItem>> items;
};

}  // namespace

void AttachLedPopup(MenuNode& button) {
  RunState<LedButtons>().items.push_back(button.item);
  button.OnClick([&button] { OpenLedPopup(button); });
  button.SetAttribute({ATTR_REPORT_HOVER, true});
  button.item->onHover = [&button](bool entered) {
    entered ? ShowToolTip(GetHiiString(STR_LED_MODES_HELP), *button.Element()) : HideToolTip();
  };
}

void OnLedKey() {
  for (const Ref<MenuItem>& item : RunState<LedButtons>().items) {
    if (item->node && &item->node->Root() == ShownPage()) return OpenLedPopup(*item->node);
  }
}
