#include "pages/actions/change_pages.h"

#include "engine/hii/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "gui/core/application.h"
#include "pages/actions/exit_action_table.h"
#include "pages/change_log/change_log.h"
#include "pages/dialogs/dialog.h"
#include "pages/dialogs/message_box.h"
#include "pages/favorites/favorite_list.h"
#include "pages/start/start_page.h"
#include "strings/change_log.h"
#include "strings/dialogs.h"
#include "strings/exit_actions.h"
#include "strings/post_dialogs.h"

namespace {

Dialog ChangeListDialog(uint16_t titleId, uint16_t textId, std::vector<std::u16string> lines) {
  if (lines.empty()) lines.push_back(GetHiiString(STR_NO_CHANGES));
  Dialog dialog(GetHiiString(titleId), GetHiiString(textId), Dialog::WIDE);
  dialog.AddList(std::move(lines));
  return dialog;
}

void SaveAndReset() {
  GoBackToPreviousPage();
  if (!SaveAllSettings()) return;
  if (IsError(SaveMyFavorites())) {
    ReportActionError(GetHiiString(STR_SAVE_FAILED));
    return;
  }
  StoreChangeLog();
  SaveStartPageLayout();
  Settings().RequireReset();
  GetApplication().Quit();
}

}  // namespace

void ShowSaveChangeList() {
  std::vector<std::u16string> lines = BuildChangeLog();
  // A setting can be changed where no line can show it, such as one hidden since, or a driver's own: the box must not
  // say that nothing will be saved.
  if (lines.empty() && HasEditsToStore()) lines.push_back(GetHiiString(STR_UNLISTED_CHANGES));
  Dialog dialog = ChangeListDialog(STR_SAVE_AND_RESET, STR_SAVE_AND_RESET_QUESTION, std::move(lines));
  MenuNode& ok = dialog.AddButton(STR_OK, SaveAndReset);
  dialog.AddButton(STR_CANCEL, GoBackToPreviousPage);
  ShowDialogPage(dialog.Finish(), &ok);
}

void OpenLastModifiedPage() {
  Dialog dialog = ChangeListDialog(STR_LAST_MODIFIED_TITLE, STR_LAST_MODIFIED_TEXT, ReadStoredChangeLog());
  dialog.AddButton(STR_CANCEL, GoBackToPreviousPage);
  ShowDialogPage(dialog.Finish());
}
