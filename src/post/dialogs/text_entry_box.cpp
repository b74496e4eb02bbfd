// The dialog with one labelled edit field per item.
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "engine/hii/hii_strings.h"
#include "engine/support/strings.h"
#include "platform/firmware.h"
#include "post/dialogs/post_dialogs.h"
#include "post/dialogs/text_popup_edit.h"
#include "post/post_session.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"

namespace {

constexpr size_t LABEL_GAP = 2;
// Beside the widest label and the longest field: in all, and before the field's bracket.
constexpr size_t ROW_MARGINS = 12;
constexpr size_t FIELD_INDENT = 6;
constexpr size_t TITLE_MARGINS = 8;
constexpr size_t BRACKETS = 2;
// The columns and rows that the largest box leaves free.
constexpr size_t SCREEN_MARGINS = 2;

// An edit drawn as one row, "label  [text]". Its position is that of the opening bracket.
class EntryField : public TextPopupEdit {
 public:
  EntryField(EFI_HII_HANDLE handle, const TextEntryItem& item) {
    title_ = GetHiiString(handle, item.labelId);
    SetMaxLength(item.maxLength);
    SetType(item.hidden ? Type::Password : Type::Plain);
    SetText({item.value, std::find(item.value, item.value + item.maxLength, 0)});
    SetDimensions(item.maxLength + BRACKETS, 1);
  }

  size_t LabelWidth() const { return GetStringDisplayWidth(title_); }

  EFI_STATUS Draw() override {
    const uint8_t labelAttribute = focused_ ? HIGHLIGHT_ATTRIBUTE | background_ : Attribute();
    DrawStringAt(column_ - LabelWidth() - LABEL_GAP, row_, title_, labelAttribute);
    DrawStringAt(column_, row_, u"[", labelAttribute);
    DrawStringAt(column_ + width_ - 1, row_, u"]", labelAttribute);

    const std::u16string shown(CutToColumns(ShownText(), MaxLength()));
    DrawRepeated(column_ + 1, row_, MaxLength(), u' ', focused_ ? foreground_ : Attribute());
    DrawStringAt(column_ + 1, row_, shown, focused_ ? HIGHLIGHT_ATTRIBUTE : Attribute());
    cursorColumn_ = column_ + 1 + GetStringDisplayWidth(shown);
    cursorRow_ = row_;
    MarkOwnRowsDirty();
    return EFI_SUCCESS;
  }
};

class TextEntryBox : public TextPopup {
 public:
  TextEntryBox(EFI_HII_HANDLE handle, std::u16string_view title, std::span<const TextEntryItem> items,
               TextEntryFilterFunction filter)
      : items_(items), filter_(filter) {
    SetStyle(Style::Banded);
    SetTitle(title);
    for (const TextEntryItem& item : items) fields_.push_back(std::make_unique<EntryField>(handle, item));
    Layout();
  }

  bool FitsScreen() const {
    return width_ <= CurrentPost().text.columns - SCREEN_MARGINS && height_ <= CurrentPost().text.rows - SCREEN_MARGINS;
  }

  EFI_STATUS Run(TextInputAction& input) {
    while (result_ == EFI_NOT_READY) {
      Draw();
      FlushTextScreen();
      ShowCursorInField();
      if (ActionRecord* action = input.NextAction()) ProcessAction(*action);
    }
    return result_;
  }

  void StoreValues() const {
    for (size_t i = 0; i < items_.size(); ++i) *std::ranges::copy(fields_[i]->Text(), items_[i].value).out = 0;
  }

  EFI_STATUS Draw() override {
    TextPopup::Draw();
    for (size_t i = 0; i < fields_.size(); ++i) {
      fields_[i]->SetPosition(column_ + fieldOffset_, row_ + 1 + i);
      fields_[i]->SetFocus(i == focus_);
      fields_[i]->Draw();
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS ProcessAction(ActionRecord& action) override {
    if (!action.IsKey()) return EFI_UNSUPPORTED;
    const size_t last = fields_.size() - 1;
    switch (action.Code()) {
      case ACTION_UP: focus_ -= focus_ != 0; break;
      case ACTION_DOWN:
      case ACTION_TAB: focus_ = std::min(focus_ + 1, last); break;
      case ACTION_HOME: focus_ = 0; break;
      case ACTION_END: focus_ = last; break;
      case ACTION_ESCAPE: result_ = EFI_ABORTED; break;
      case ACTION_ENTER:
        if (focus_ == last) result_ = EFI_SUCCESS;
        focus_ = std::min(focus_ + 1, last);
        break;
      default:
        if (action.key.character < u' ' || PassesFilter(action.key.character)) fields_[focus_]->ProcessAction(action);
    }
    return EFI_SUCCESS;
  }

 private:
  void Layout() {
    size_t labelWidth = 0;
    size_t fieldWidth = 0;
    for (const auto& field : fields_) {
      labelWidth = std::max(labelWidth, field->LabelWidth());
      fieldWidth = std::max(fieldWidth, field->MaxLength());
    }
    size_t width = labelWidth + fieldWidth + ROW_MARGINS;
    fieldOffset_ = labelWidth + FIELD_INDENT;
    if (const size_t titleWidth = GetStringDisplayWidth(title_); titleWidth + SIDE_MARGINS > width) {
      width = titleWidth + TITLE_MARGINS;
      fieldOffset_ = labelWidth + (width - fieldWidth - labelWidth - BRACKETS) / 2;
    }
    SetDimensions(width, fields_.size() + FRAME_ROWS);
  }

  bool PassesFilter(char16_t character) const {
    switch (items_[focus_].filter) {
      case TEXT_FILTER_DIGITS: return IsDigit(character);
      case TEXT_FILTER_LETTERS: return IsAsciiLetter(character);
      case TEXT_FILTER_ALPHANUMERIC: return IsDigit(character) || IsAsciiLetter(character);
      case TEXT_FILTER_CALLER: return !filter_ || filter_(focus_, character, fields_[focus_]->Buffer()) != 0;
      default: return true;
    }
  }

  // Only when it has to move: a console redraws its cursor on every call.
  void ShowCursorInField() const {
    const EntryField& field = *fields_[focus_];
    const auto& mode = *SystemTable()->ConOut->Mode;
    const bool visible = field.Text().size() < field.MaxLength();
    if (bool{mode.CursorVisible != 0} == visible && static_cast<size_t>(mode.CursorColumn) == field.CursorColumn() &&
        static_cast<size_t>(mode.CursorRow) == field.CursorRow()) {
      return;
    }
    SetConsoleAttribute(field.Attribute());
    PlaceConsoleCursor(field.CursorColumn(), field.CursorRow());
    ShowConsoleCursor(visible);
  }

  std::span<const TextEntryItem> items_;
  TextEntryFilterFunction filter_;
  std::vector<std::unique_ptr<EntryField>> fields_;
  size_t fieldOffset_ = 0;
  size_t focus_ = 0;
  EFI_STATUS result_ = EFI_NOT_READY;
};

EFI_STATUS RunOverSavedScreen(TextEntryBox& box) {
  TextInputAction input;
  SavedTextScreen saved = SaveTextScreen();
  if (IsError(input.Status()) || !saved) return EFI_OUT_OF_RESOURCES;

  const bool cursorWasVisible = SystemTable()->ConOut->Mode->CursorVisible;
  const EFI_TPL callerLevel = SwitchTpl(TPL_APPLICATION);
  const EFI_STATUS status = box.Run(input);
  RestoreTextScreen(std::move(saved));
  ShowConsoleCursor(cursorWasVisible);
  SwitchTpl(callerLevel);
  return status;
}

}  // namespace

EFI_STATUS RunTextEntryBox(EFI_HII_HANDLE handle, uint16_t titleId, TextEntryItem* items, uint16_t count,
                           TextEntryFilterFunction filter) {
  if (!SystemTable()->ConOut) return EFI_NOT_READY;
  const auto title = handle ? FindHiiString(handle, titleId) : std::nullopt;
  if (!title || count > CurrentPost().text.rows) return EFI_UNSUPPORTED;
  const auto isUsable = [](const TextEntryItem& item) { return item.value && item.maxLength != 0; };
  if (!items || count == 0 || !std::all_of(items, items + count, isUsable)) return EFI_INVALID_PARAMETER;

  TextEntryBox box(handle, *title, {items, count}, filter);
  if (!box.FitsScreen()) return EFI_UNSUPPORTED;
  const EFI_STATUS status = RunOverSavedScreen(box);
  if (!IsError(status)) box.StoreValues();
  return status;
}
