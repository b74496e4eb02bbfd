// The dialog that asks for a line of text.
#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/support/hii_strings.h"
#include "engine/support/strings.h"
#include "pages/dialogs/dialog.h"
#include "pages/dialogs/message_box.h"
#include "pages/menu/page_display.h"
#include "pages/theme.h"
#include "strings/dialogs.h"
#include "strings/post_dialogs.h"

namespace {

// A caller without a package gets the text of the last one that had.
std::u16string AdoptString(uint16_t ownId, EFI_HII_HANDLE hiiHandle, uint16_t id) {
  if (!hiiHandle) return GetHiiString(ownId);
  std::u16string text = GetHiiString(hiiHandle, id);
  LibHiiSetStringAllLanguages(SetupHiiHandle, ownId, text.c_str());
  return text;
}

}  // namespace

EFI_STATUS ShowEditBox(EFI_HII_HANDLE hiiHandle, uint16_t titleId, uint16_t promptId, char16_t* text,
                       size_t maxCharacters) {
  // Another driver may ask while setup is marked as running but its front end is not yet up, or no longer.
  if (!RunningSetup) return EFI_NOT_READY;
  const auto maximum = static_cast<uint16_t>(std::min<size_t>(maxCharacters, UINT16_MAX));
  Dialog dialog(AdoptString(STR_EDIT_BOX_TITLE, hiiHandle, titleId),
                AdoptString(STR_EDIT_BOX_PROMPT, hiiHandle, promptId));
  MenuNode& field = dialog.AddRow(WidgetType::EditBox, theme::ROW_HEIGHT, theme::EDIT_BOX);
  field.SetText(std::u16string(text, std::find(text, text + maximum, u'\0')));
  field.item->data = [maximum] { return SingleData{0, maximum}; };
  field.item->onClick = [text, maximum](const WidgetEvent& event) {
    if (event.Value()) CopyString({text, size_t{maximum} + 1}, event.Value()->AsText());
    Dialog::End();
  };
  dialog.AddButton(STR_OK, [&field] {
    field.Widget()->OnKey(ACTION_ENTER);
    Dialog::End();
  });
  dialog.AddButton(STR_CANCEL, Dialog::End);
  dialog.RunModal(&field);
  return EFI_SUCCESS;
}
