#include "gui/text/label.h"

#include <algorithm>
#include <cmath>

#include "gui/text/font_table.h"
#include "kit/glyph_cache.h"

namespace {

// An auto-sized label is this much taller than its lines, which leaves room for the last one's descenders.
constexpr int HEIGHT_ALLOWANCE = 4;
// The shadow fades out this far before the margin ends.
constexpr int SHADOW_CLEARANCE = 2;

WrapMode WrapModeFor(bool multiLine, bool wordWrap) {
  if (multiLine) return wordWrap ? WrapMode::ManyLinesAtWords : WrapMode::ManyLinesAtCharacters;
  return wordWrap ? WrapMode::OneLineAtWords : WrapMode::OneLineAtCharacters;
}

}  // namespace

CLabel::CLabel(CElement& parent) : CControl(parent) { SetClassTag(CLASS_TAG); }

void CLabel::SetText(std::u16string_view text) {
  if (text.empty() && text_.empty()) return;
  const bool changed = text != text_;
  if (changed) text_ = text;
  FitElementToText();
  if (changed) GetElement()->MarkDirty();
}

void CLabel::SetLineSpacing(float factor, float extra) {
  Set(spacingFactor_, factor);
  Set(spacingExtra_, extra);
}

void CLabel::SetPadding(int horizontal, int vertical) {
  Set(paddingX_, horizontal);
  Set(paddingY_, vertical);
}

kit::Paint CLabel::GetTextPaint() const {
  kit::Paint paint{.color = GetElement()->GetForegroundColor(), .antiAlias = true};
  paint.typeface = FindGuiTypeface(font_ ? &*font_ : nullptr);
  if (fontSize_ > 0) paint.textSize = static_cast<float>(fontSize_);
  return paint;
}

int CLabel::MeasureWidth() const {
  TextLayout layout;
  SetLayoutText(layout, text_, GetTextPaint());
  int widest = 0;
  for (std::u16string_view rest = layout.displayText; !rest.empty();) {
    const std::u16string_view line = rest.substr(0, rest.find(u'\n'));
    widest = std::max(widest, MeasureTextWidth(line, layout.paint));
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
  }
  return widest;
}

void CLabel::FitElementToText() {
  CElement* element = GetElement();
  const bool both = element->GetAutoSizeBoth();
  const bool fitsHeight = both || element->GetAutoSizeHeight();
  const bool fitsWidth = both || (!fitsHeight && element->GetAutoSizeWidth());
  const int shadowRoom = element->GetDrawShadow() ? 2 * shadowMargin_ : 0;

  const int width = fitsWidth ? MeasureWidth() + 2 * paddingX_ + leftInset_ + rightInset_ + shadowRoom : 0;
  if (fitsHeight) {
    // A parent that is itself waiting to be sized after the label has no width to wrap at.
    const int parentWidth = element->GetParent() ? element->GetParent()->GetWidth() : 0;
    const int wrapWidth = !both ? element->GetWidth() : parentWidth > 0 ? parentWidth : std::max(width, 1);
    const int height = MeasureHeight(wrapWidth) + 2 * paddingY_ + HEIGHT_ALLOWANCE + shadowRoom;
    if (height != element->GetHeight()) element->SetHeight(height);
  }
  if (fitsWidth && width != element->GetWidth()) element->SetWidth(width);
}

void CLabel::PrepareLayout(const kit::Paint& paint, int width, int height) {
  layout_.box = kit::ToRect(kit::IntRect::FromSize(leftInset_ + paddingX_, paddingY_,
                                                   width - 2 * paddingX_ - rightInset_, height - 2 * paddingY_));
  layout_.wrapMode = WrapModeFor(multiLine_, wordWrap_);
  layout_.spacingFactor = spacingFactor_;
  layout_.spacingExtra = spacingExtra_;
  layout_.caretVisible = caretVisible_;
  layout_.caretIndex = caretIndex_;
  SetLayoutText(layout_, text_, paint);
}

int CLabel::MeasureHeight(int width) {
  PrepareLayout(GetTextPaint(), width, 0);
  return static_cast<int>(TextHeight());
}

float CLabel::LineHeight() const { return layout_.paint.textSize * spacingFactor_ + spacingExtra_; }

float CLabel::TextHeight() const { return multiLine_ ? MeasureLayoutHeight(layout_) : LineHeight(); }

void CLabel::AlignLayout(int width) {
  kit::Rect& box = layout_.box;
  float shownHeight = TextHeight();
  if (multiLine_ && shownHeight > box.Height()) {
    // Of a text that is too long for the box, the first lines matter most. They are shown whole, and the last of them
    // ends in an ellipsis.
    shownHeight = std::max(std::floor(box.Height() / LineHeight()), 1.0f) * LineHeight();
  }
  if (verticalAlignment_ == ALIGN_CENTER || verticalAlignment_ == ALIGN_END) {
    const float spare = std::max(box.Height() - shownHeight, 0.0f);
    box.top += static_cast<float>(kit::Floor(verticalAlignment_ == ALIGN_CENTER ? spare / 2 : spare));
  }
  if (multiLine_) box.bottom = std::min(box.bottom, box.top + shownHeight);
  if (horizontalAlignment_ == ALIGN_CENTER || horizontalAlignment_ == ALIGN_END) {
    const bool centered = horizontalAlignment_ == ALIGN_CENTER;
    const float spare = static_cast<float>(width) - box.Width();
    box = box.Moved((centered ? spare / 2 : spare) - box.left, 0);
    layout_.paint.textAlign = centered ? kit::TextAlign::Center : kit::TextAlign::Right;
  }
}

void CLabel::Paint(CSurface& surface) {
  kit::Paint paint = GetTextPaint();
  if (glowRadius_ > 0) paint.blur = {static_cast<float>(glowRadius_), GetElement()->GetBlurStyle()};
  PrepareLayout(paint, surface.Width(), surface.Height());
  layout_.lines.clear();
  if (layout_.displayText.empty() && !caretVisible_) return;

  AlignLayout(surface.Width());
  kit::Canvas& canvas = surface.GetCanvas();
  if (layout_.displayText.empty()) {
    PaintLoneCaret(canvas);
    return;
  }
  if (GetElement()->GetDrawShadow()) PaintShadow(canvas);
  DrawTextLayout(layout_, canvas);
}

void CLabel::PaintShadow(kit::Canvas& canvas) const {
  const auto offset = static_cast<float>(shadowMargin_ - SHADOW_CLEARANCE);
  TextLayout shadow = layout_;
  shadow.box = shadow.box.Moved(offset, offset);
  shadow.colorChanges.clear();
  shadow.paint.color = shadowColor_;
  shadow.paint.blur = {offset, kit::BlurStyle::Normal};
  DrawTextLayout(shadow, canvas);
}

// Where the caret would be before the first character.
void CLabel::PaintLoneCaret(kit::Canvas& canvas) const {
  const kit::Rect& box = layout_.box;
  float x = box.left;
  if (layout_.paint.textAlign == kit::TextAlign::Center) x += box.Width() / 2;
  if (layout_.paint.textAlign == kit::TextAlign::Right) x = box.right - 1;
  const float baseline = box.top - kit::GetFontMetrics(layout_.paint).ascent;
  canvas.DrawRect({x, baseline - CARET_HEIGHT, x + 1, baseline},
                  {.color = layout_.paint.color, .blur = layout_.paint.blur});
}
