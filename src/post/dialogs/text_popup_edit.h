// A popup in which a text is typed. Enter reports a ValueRecord (a PasswordValueRecord in password mode), Escape a
// CancelRecord.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "post/dialogs/text_popup.h"
#include "post/text/text_screen.h"

// Whether the key only changed a modifier or a lock, which no text object treats as a wrong key.
bool IsModifierKey(const KeyCodeData& key);

class TextPopupEdit : public TextPopup {
 public:
  enum class Type { Plain, Password };

  // Restores the screen, and wipes the text and its undo copy.
  ~TextPopupEdit() override;

  // Takes the title and the maximum length from a STRING or PASSWORD question, and saves the screen.
  EFI_STATUS Initialize(const QuestionRecord& question) override;
  void SetType(Type type) { type_ = type; }
  // Cut to the maximum length, so it follows Initialize.
  void SetText(std::u16string_view text);
  // The terminated text, for other drivers' functions.
  char16_t* Buffer() { return text_.data(); }
  std::u16string_view Text() const { return text_.data(); }
  size_t MaxLength() const { return text_.size() - 1; }

  EFI_STATUS SetFocus(bool focused) override;
  EFI_STATUS Draw() override;
  EFI_STATUS ProcessAction(ActionRecord& action) override;

  // The cell after the text as last drawn, where the console cursor belongs.
  size_t CursorColumn() const { return cursorColumn_; }
  size_t CursorRow() const { return cursorRow_; }

 protected:
  // Empties the text.
  void SetMaxLength(size_t maxLength);
  // The text, or a star for each character of a password.
  std::u16string ShownText() const;

  size_t cursorColumn_ = 0;
  size_t cursorRow_ = 0;

 private:
  size_t TextRowCount() const;
  void Wipe();
  void BeginChange();
  void TypeKey(const KeyCodeData& key);
  void Commit();
  void Cancel();

  Type type_ = Type::Plain;
  // Both are padded with zeroes and never grow, so that no copy of a password is left behind in freed memory.
  std::vector<char16_t> text_ = {0};
  std::vector<char16_t> undo_ = {0};
  SavedTextScreen savedScreen_;
};
