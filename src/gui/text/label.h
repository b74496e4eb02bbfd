// The control that shows text, in its element's foreground colour. It wraps, follows colour escapes, and can draw a
// shadow (the element's DrawShadow), a glow and a caret. With one of the element's auto-size flags set, SetText fits
// the element to the text; no other setter resizes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gui/core/control.h"
#include "gui/text/text_layout.h"

class CLabel : public CControl {
 public:
  static constexpr ClassTag CLASS_TAG = ClassTagOf(u"CLabel");

  explicit CLabel(CElement& parent);

  // The label keeps a copy.
  const std::u16string& GetText() const { return text_; }
  void SetText(std::u16string_view text);

  // In pixels.
  int GetFontSize() const { return fontSize_; }
  void SetFontSize(int size) { Set(fontSize_, size); }
  // The GUID of a font file. Without one, or when no loaded font has it, the first loaded font is used.
  void SetFont(const std::optional<EFI_GUID>& font) { Set(font_, font); }

  // At the start and centred, unless set. Centred and right-aligned lines ignore the padding and the insets.
  void SetHorizontalAlignment(Alignment alignment) { Set(horizontalAlignment_, alignment); }
  void SetVerticalAlignment(Alignment alignment) { Set(verticalAlignment_, alignment); }
  // Both on, unless set. Without word wrap, lines break at any character.
  void SetMultiLine(bool multiLine) { Set(multiLine_, multiLine); }
  void SetWordWrap(bool wordWrap) { Set(wordWrap_, wordWrap); }
  // A line is fontSize * factor + extra high: 1 and 4, unless set.
  void SetLineSpacing(float factor, float extra);

  void SetPadding(int horizontal, int vertical);
  // Moves the text to the right.
  void SetLeftInset(int inset) { Set(leftInset_, inset); }
  // Kept free at the end of the lines.
  int GetRightInset() const { return rightInset_; }
  void SetRightInset(int inset) { Set(rightInset_, inset); }

  void SetShadowColor(kit::Color color) { Set(shadowColor_, color); }
  void SetShadowMargin(int margin) { Set(shadowMargin_, margin); }
  // Blurs the text in the element's BlurStyle; 0 is sharp.
  void SetGlowRadius(int radius) { Set(glowRadius_, radius); }

  bool IsCaretVisible() const { return caretVisible_; }
  void SetCaretVisible(bool visible) { Set(caretVisible_, visible); }
  // In code units of the text without its escapes.
  size_t GetCaretIndex() const { return caretIndex_; }
  void SetCaretIndex(size_t index) { Set(caretIndex_, index); }

  // Of the widest line, when nothing but a line feed breaks it.
  int MeasureWidth() const;
  // The lines and the display text as they were painted last.
  const TextLayout& GetTextLayout() const { return layout_; }
  // The label's typeface and size, for measuring other texts.
  kit::Paint GetTextPaint() const;

  void Paint(CSurface& surface) override;

 private:
  template <typename T>
  void Set(T& property, const T& value) {
    if (property == value) return;
    property = value;
    GetElement()->MarkDirty();
  }

  void FitElementToText();
  void PrepareLayout(const kit::Paint& paint, int width, int height);
  int MeasureHeight(int width);
  float LineHeight() const;
  float TextHeight() const;
  void AlignLayout(int width);
  void PaintShadow(kit::Canvas& canvas) const;
  void PaintLoneCaret(kit::Canvas& canvas) const;

  std::u16string text_;
  std::optional<EFI_GUID> font_;
  int fontSize_ = 18;
  Alignment horizontalAlignment_ = ALIGN_START;
  Alignment verticalAlignment_ = ALIGN_CENTER;
  bool multiLine_ = true;
  bool wordWrap_ = true;
  float spacingFactor_ = 1;
  float spacingExtra_ = 4;
  int paddingX_ = 0;
  int paddingY_ = 0;
  int leftInset_ = 0;
  int rightInset_ = 0;
  kit::Color shadowColor_ = kit::BLACK;
  int shadowMargin_ = 4;
  int glowRadius_ = 0;
  bool caretVisible_ = false;
  size_t caretIndex_ = 0;
  TextLayout layout_;
};
