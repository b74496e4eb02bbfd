#include "post/dialogs/text_popup_edit.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/setup_data/question_ifr.h"
#include "platform/bytes.h"
#include "post/post_session.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"

namespace {

// The columns that the widest edit leaves free.
constexpr size_t SCREEN_MARGINS = 10;
constexpr size_t SIDE_FRAMES = 2;
// The console input driver's physical codes of the lock keys.
constexpr uint32_t LOCK_KEYS[] = {31, 85, 103};

}  // namespace

bool IsModifierKey(const KeyCodeData& key) {
  return std::ranges::count(LOCK_KEYS, key.PhysicalKey()) != 0 || (key.scanCode == 0 && key.character == 0);
}

TextPopupEdit::~TextPopupEdit() {
  RestoreTextScreen(std::move(savedScreen_));
  Wipe();
}

void TextPopupEdit::Wipe() {
  WipeMemory(text_.data(), text_.size() * sizeof(char16_t));
  WipeMemory(undo_.data(), undo_.size() * sizeof(char16_t));
}

EFI_STATUS TextPopupEdit::Initialize(const QuestionRecord& question) {
  if (const EFI_STATUS status = TextPopup::Initialize(question); IsError(status)) return status;
  title_ = GetHiiString(question.hiiHandle, GetQuestionPromptId(question.opcode));
  SetMaxLength(std::min<uint64_t>(GetQuestionMaximum(question.opcode), UINT16_MAX));

  width_ = std::min(std::max(GetStringDisplayWidth(title_), MaxLength()) + SIDE_MARGINS,
                    CurrentPost().text.columns - SCREEN_MARGINS);
  const size_t titleRows = std::max<size_t>(WrapTextLines(title_, WrappedTitleWidth()).size(), 1);
  // The title's first row is the frame's top.
  SetDimensions(width_, titleRows + TextRowCount() + 1);
  savedScreen_ = SaveTextScreen();
  return EFI_SUCCESS;
}

size_t TextPopupEdit::TextRowCount() const {
  return std::min(MaxLength() / (width_ - SIDE_FRAMES) + 1, CurrentPost().text.rows / 2);
}

void TextPopupEdit::SetMaxLength(size_t maxLength) {
  Wipe();
  text_.assign(maxLength + 1, 0);
  undo_.assign(maxLength + 1, 0);
}

void TextPopupEdit::SetText(std::u16string_view text) {
  std::fill(std::ranges::copy(text.substr(0, MaxLength()), text_.begin()).out, text_.end(), 0);
}

std::u16string TextPopupEdit::ShownText() const {
  return type_ == Type::Password ? std::u16string(Text().size(), u'*') : std::u16string(Text());
}

EFI_STATUS TextPopupEdit::SetFocus(bool focused) {
  focused_ = focused;
  return EFI_SUCCESS;
}

EFI_STATUS TextPopupEdit::Draw() {
  if (width_ <= SIDE_FRAMES) return EFI_UNSUPPORTED;
  TextPopup::Draw();
  const size_t room = width_ - SIDE_FRAMES;
  auto lines = WrapTextLines(ShownText(), room);
  if (lines.empty() || GetStringDisplayWidth(lines.back()) >= room) lines.emplace_back();

  // Breaking at spaces can take more rows than the box has; the end, where the user types, stays in view.
  const size_t rows = TextRowCount();
  cursorRow_ = row_ + height_ - 1 - rows;
  for (size_t i = lines.size() - std::min(lines.size(), rows); i < lines.size(); ++i) {
    DrawStringAt(column_ + 1, cursorRow_++, lines[i], Attribute());
  }
  --cursorRow_;
  cursorColumn_ = column_ + 1 + GetStringDisplayWidth(lines.back());
  return EFI_SUCCESS;
}

EFI_STATUS TextPopupEdit::ProcessAction(ActionRecord& action) {
  if (!action.IsKey() && action.kind != ActionKind::Pointer) return EFI_UNSUPPORTED;
  uint32_t code = action.Code();
  if (!action.IsKey() && (code == ACTION_CLICK || code == ACTION_ENTER) && !Contains(action.pointer)) {
    code = ACTION_ESCAPE;
  }

  switch (code) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
    case ACTION_UP:
    case ACTION_DOWN:
    case ACTION_TAB: break;
    case ACTION_ENTER: Commit(); break;
    case ACTION_ESCAPE: Cancel(); break;
    case ACTION_BACKSPACE:
      if (Text().empty()) break;
      BeginChange();
      text_[Text().size() - 1] = 0;
      break;
    default:
      if (action.IsKey()) TypeKey(action.key);
  }
  Draw();
  return EFI_SUCCESS;
}

void TextPopupEdit::BeginChange() {
  if (!std::exchange(editing_, true)) std::ranges::copy(text_, undo_.begin());
}

void TextPopupEdit::TypeKey(const KeyCodeData& key) {
  if (key.character == 0 && IsModifierKey(key)) return;
  const bool typable = type_ == Type::Password ? IsPrintableAscii(key.character) : key.character >= u' ';
  if (!typable || Text().size() == MaxLength()) return EditKeyRejectedHook();
  BeginChange();
  text_[Text().size()] = key.character;
}

void TextPopupEdit::Commit() {
  editing_ = false;
  const ValueRecord value{question_.variableIndex, question_.opcode ? GetQuestionVarOffset(question_) : uint16_t{0},
                          static_cast<uint16_t>(MaxLength() * sizeof(char16_t)), text_.data()};
  Notify(type_ == Type::Password ? CallbackRecord(PasswordValueRecord{value}) : CallbackRecord(value));
}

void TextPopupEdit::Cancel() {
  if (std::exchange(editing_, false)) std::ranges::copy(undo_, text_.begin());
  Notify(CancelRecord{});
}
