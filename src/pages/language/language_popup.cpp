#include "pages/language/language_popup.h"

#include "engine/hii/language.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "pages/dialogs/dialog.h"
#include "pages/dialogs/message_box.h"
#include "pages/menu/page_display.h"
#include "pages/menu/popup_place.h"
#include "pages/menu/setup_composer.h"
#include "pages/menu/tool_tips.h"
#include "pages/theme.h"
#include "strings/advanced.h"
#include "strings/dialogs.h"

namespace {

enum : NodeId { ROOT = 1, LIST };

constexpr auto LANGUAGE_LIST =
    Extend(theme::OPTION_LIST, {{ATTR_LIST_AUTO_SIZE, true}, {ATTR_CANCEL_ON_OUTSIDE_RELEASE, true}});

// The root covers the screen, so that the click that closes the list does nothing else.
constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT, NO_NODE, WidgetType::Page, FULL_SCREEN},
    {LIST, ROOT, WidgetType::OptionList, {0, 0, 248, 304}, LANGUAGE_LIST},
};

OptionsData LanguageNames() {
  OptionsData names;
  for (const Language& language : Languages().table) names.options.push_back(language.name);
  return names;
}

void OnLanguagePopup(const WidgetEvent& event) {
  const auto index = static_cast<uint16_t>(event.Number().value_or(0));
  GoBackToPreviousPage();
  const EFI_STATUS status = WriteVariablePart(VARIABLE_LANGUAGE, 0, sizeof(index), &index);
  Composer().RefreshPagesAfterAction();
  if (IsError(status)) MessageBoxIds(STR_ERROR, STR_LANGUAGE_NOT_SET);
}

}  // namespace

void OpenLanguagePopup(const MenuNode& button, void (*focusContent)()) {
  std::unique_ptr<MenuNode> root = BuildMenuTree(TEMPLATE);
  MenuNode& list = root->Get(LIST);
  list.SetValue(TypedValue::Number(FindLanguage(AsciiFromBytes(CachedValue(VARIABLE_LANGUAGE))).value_or(0)));
  list.item->data = LanguageNames;
  list.item->onClick = [focusContent](const WidgetEvent& event) {
    OnLanguagePopup(event);
    focusContent();
  };
  ShowDialogPage(std::move(root), &list);
  PlaceBelow(list, button);
}

void AttachLanguagePopup(MenuNode& button, void (*focusContent)()) {
  AttachToolTip(button, STR_LANGUAGE_TIP);
  button.OnClick([&button, focusContent] {
    RunningSetup->activeFocus = button.item;
    OpenLanguagePopup(button, focusContent);
  });
}
