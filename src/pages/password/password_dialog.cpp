#include "pages/password/password_dialog.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"
#include "pages/dialogs/dialog.h"
#include "pages/dialogs/message_box.h"
#include "pages/password/password_entry.h"
#include "pages/theme.h"
#include "platform/ref.h"
#include "strings/dialogs.h"
#include "strings/password.h"
#include "strings/post_dialogs.h"

namespace {

constexpr int FIELD_WIDTH = 35 * theme::GRID;
constexpr int FRAME_AND_GAP = 12 * theme::GRID;

// Shared by the dialog's handlers, and so wiped with them.
struct TypedPasswords : RefCounted {
  PasswordEntry entry;
};

int DialogWidth() {
  int label = 0;
  for (const uint16_t id : {STR_CURRENT_PASSWORD, STR_NEW_PASSWORD, STR_CONFIRM_PASSWORD}) {
    label = std::max(label, MeasureTextUnits(GetHiiString(id), theme::FONT_BODY));
  }
  return label + FIELD_WIDTH + FRAME_AND_GAP;
}

// Only what can also be typed at the power-on prompt is taken.
void PasswordFieldKey(std::u16string& text, size_t maximum, const WidgetEvent& event) {
  char16_t& character = *event.Extra<PasswordKey>()->character;
  if (event.code == EventForKey(ACTION_BACKSPACE)) {
    if (text.empty()) return;
    text.back() = 0;
    text.pop_back();
  } else if (IsPrintableAscii(character) && text.size() < maximum) {
    text.push_back(character);
  } else {
    character = PasswordKey::REFUSED;
  }
}

void AddField(Dialog& dialog, uint16_t labelId, uint16_t maximum, const Ref<TypedPasswords>& typed,
              std::u16string PasswordEntry::*text) {
  const Box row = dialog.TakeRow(theme::ROW_HEIGHT);
  const int labelWidth = row.width - FIELD_WIDTH;
  dialog.Add(WidgetType::Text, {row.x, row.y, labelWidth, row.height}, theme::TEXT).SetText(labelId);
  MenuNode& field =
      dialog.Add(WidgetType::EditBox, {row.x + labelWidth, row.y, FIELD_WIDTH, row.height}, theme::EDIT_BOX);
  field.valueKind = VALUE_PASSWORD;
  field.SetText(u"");
  field.item->data = [maximum] { return SingleData{0, maximum}; };
  // Growing would leave copies behind in freed memory.
  (typed->entry.*text).reserve(maximum);
  field.item->onKey = [typed, text, maximum](const WidgetEvent& event) {
    if (!event.Extra<PasswordKey>()) return false;
    PasswordFieldKey(typed->entry.*text, maximum, event);
    return true;
  };
}

void OnPasswordDialogOk(const QuestionRecord& question, PasswordEntry& entry, void (*refreshRows)()) {
  GoBackToPreviousPage();
  const auto retry = [&question, refreshRows] { OpenPasswordDialog(question, refreshRows); };
  const auto clear = [&question, refreshRows] {
    if (!StorePassword(question, u"")) MessageBoxIds(STR_ERROR, STR_INVALID_PASSWORD);
    refreshRows();
  };
  switch (CheckPasswordEntry(question, entry)) {
    case PasswordCheckResult::Accepted: return refreshRows();
    case PasswordCheckResult::AskToClear:
      return ShowConfirmDialog(STR_WARNING, STR_CLEAR_PASSWORD_QUESTION, clear, retry);
    case PasswordCheckResult::Invalid: return ShowConfirmDialog(STR_ERROR, STR_INVALID_PASSWORD, retry);
    case PasswordCheckResult::InvalidCurrent: return ShowConfirmDialog(STR_ERROR, STR_INVALID_CURRENT_PASSWORD, retry);
  }
}

}  // namespace

void OpenPasswordDialog(const QuestionRecord& question, void (*refreshRows)()) {
  const auto typed = MakeRef<TypedPasswords>();
  const auto maximum = static_cast<uint16_t>(GetQuestionMaximum(question.opcode));
  Dialog dialog(GetHiiString(STR_ENTER_PASSWORD), u"", DialogWidth());
  if (IsPasswordSet(question)) AddField(dialog, STR_CURRENT_PASSWORD, maximum, typed, &PasswordEntry::current);
  AddField(dialog, STR_NEW_PASSWORD, maximum, typed, &PasswordEntry::next);
  AddField(dialog, STR_CONFIRM_PASSWORD, maximum, typed, &PasswordEntry::confirmation);
  dialog.AddButton(STR_OK,
                   [&question, typed, refreshRows] { OnPasswordDialogOk(question, typed->entry, refreshRows); });
  dialog.AddButton(STR_CANCEL, GoBackToPreviousPage);
  ShowDialogPage(dialog.Finish());
}
