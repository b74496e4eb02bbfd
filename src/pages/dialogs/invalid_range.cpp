// What an edit box shows for a number that it refuses.
#include "pages/dialogs/invalid_range.h"

#include "pages/dialogs/message_box.h"
#include "pages/menu/menu_item.h"
#include "pages/menu/page_display.h"
#include "strings/dialogs.h"
#include "strings/edit_box.h"

void ReportInvalidInputRange(WidgetContext* item) {
  // The page may be rebuilt while the box is up.
  const Ref<MenuItem> focusItem(static_cast<MenuItem*>(item));
  MessageBoxIds(STR_ERROR, STR_INVALID_INPUT_RANGE);
  if (MenuNode* shown = ShownPage()) ShowNodePage(shown, focusItem);
}
