#include "post/text_view/numeric_control.h"

#include <algorithm>

#include "engine/setup_data/question_ifr.h"
#include "engine/support/hex.h"
#include "engine/support/strings.h"
#include "strings/edit_box.h"

namespace {

constexpr size_t CHARACTERS_PER_BYTE = 3;
// A byte with its sign.
constexpr size_t MIN_LENGTH = 4;

}  // namespace

size_t EditControlBase::MaxLength() const {
  return std::max(CHARACTERS_PER_BYTE * GetControlValueWidth(question_), MIN_LENGTH);
}

std::optional<std::u16string> EditControlBase::Value() const { return editing_ ? text_ : StoredText(); }

uint8_t EditControlBase::ValueAttribute() const {
  if (!focused_) return QuestionControl::ValueAttribute();
  return colors_.editBackground | (editing_ ? colors_.editForeground : colors_.focusForeground);
}

void EditControlBase::Activate() {
  if (std::exchange(editing_, false)) CommitText(text_);
}

bool EditControlBase::HandleKey(const ActionRecord& action) {
  const uint32_t code = action.Code();
  if (code == ACTION_ESCAPE) return std::exchange(editing_, false);
  if (code == ACTION_BACKSPACE) {
    if (!std::exchange(editing_, true)) text_ = StoredText();
    if (!text_.empty()) text_.pop_back();
  } else if (Accepts(action.key.character)) {
    if (!std::exchange(editing_, true)) text_.clear();
    if (text_.size() < MaxLength()) text_ += ToUpperAscii(action.key.character);
  }
  return editing_;
}

EFI_STATUS NumericControl::Draw() { return TextControlClassesPatched() ? EFI_UNSUPPORTED : EditControlBase::Draw(); }

EFI_STATUS NumericControl::ProcessAction(ActionRecord& action) {
  if (TextControlClassesPatched() && action.kind != ActionKind::Timer) return EFI_UNSUPPORTED;
  return EditControlBase::ProcessAction(action);
}

uint8_t NumericControl::Display() const {
  const auto* numeric = IfrAs<EFI_IFR_NUMERIC>(question_.opcode);
  return numeric ? numeric->Flags & EFI_IFR_DISPLAY : EFI_IFR_DISPLAY_UINT_DEC;
}

unsigned NumericControl::Base() const { return Display() == EFI_IFR_DISPLAY_UINT_HEX ? 16 : 10; }

size_t NumericControl::ValueWidth() const {
  return std::clamp<size_t>(GetControlValueWidth(question_), 1, sizeof(uint64_t));
}

NumericControl::Number NumericControl::FromStored(uint64_t value) const {
  if (Display() != EFI_IFR_DISPLAY_INT_DEC) return value;
  const size_t unusedBits = (sizeof(value) - ValueWidth()) * 8;
  return static_cast<int64_t>(value << unusedBits) >> unusedBits;
}

std::u16string NumericControl::StoredText() const {
  const Number number = FromStored(ReadNumber());
  const std::u16string sign = number < 0 ? u"-" : u"";
  std::u16string digits;
  for (auto rest = static_cast<uint64_t>(number < 0 ? -number : number); rest != 0 || digits.empty(); rest /= Base()) {
    digits.insert(digits.begin(), u"0123456789ABCDEF"[rest % Base()]);
  }
  return sign + digits;
}

// The minus key steps, so a sign can be typed only into a field that Backspace has emptied.
bool NumericControl::Accepts(char16_t character) const {
  if (character == u'-') return Display() == EFI_IFR_DISPLAY_INT_DEC && editing_ && text_.empty();
  return HexDigitValue(character).value_or(UINT8_MAX) < Base();
}

bool NumericControl::Store(Number number) {
  if (number < FromStored(GetQuestionMinimum(question_.opcode))) return false;
  if (number > FromStored(GetQuestionMaximum(question_.opcode))) return false;
  const auto value = static_cast<uint64_t>(number);
  CommitValue(BytesOf(value).first(ValueWidth()));
  return true;
}

void NumericControl::CommitText(std::u16string_view text) {
  const bool negative = text.starts_with(u'-');
  text.remove_prefix(negative ? 1 : 0);
  Number number = 0;
  for (const char16_t digit : text) number = number * Base() + HexDigitValue(digit).value_or(0);
  if (text.empty() || !Store(negative ? -number : number)) ShowTextViewError(STR_INVALID_INPUT_RANGE);
}

bool NumericControl::HandleKey(const ActionRecord& action) {
  const uint32_t code = action.Code();
  if (editing_ || (code != ACTION_PLUS && code != ACTION_MINUS)) return EditControlBase::HandleKey(action);
  const Number step = GetNumericStep(question_.opcode);
  if (step != 0) Store(FromStored(ReadNumber()) + (code == ACTION_PLUS ? step : -step));
  return true;
}
