#include "gui/text/text_layout.h"

#include <algorithm>
#include <optional>

#include "gui/text/escape_colors.h"
#include "kit/glyph_cache.h"
#include "post/text/color_escape.h"

namespace {

// Widths are summed in 16.16 fixed point.
constexpr int64_t FIXED_ONE = 1 << 16;
constexpr float MAX_LINE_WIDTH = 1 << 24;

// Fonts have no glyphs for line feeds, tabs and the like: they are measured and drawn as spaces.
bool IsSpace(char32_t codePoint) { return codePoint <= U' '; }

// Chinese and Japanese put no spaces between words: a line may break before or after any of these.
bool IsIdeograph(char32_t codePoint) {
  constexpr std::pair<char32_t, char32_t> RANGES[] = {
      {0x2E80, 0x303F},    // radicals and CJK punctuation
      {0x3040, 0x30FF},    // kana
      {0x3400, 0x9FFF},    // unified ideographs
      {0xF900, 0xFAFF},    // compatibility ideographs
      {0xFF00, 0xFF60},    // full-width forms
      {0x20000, 0x3FFFF},  // the supplementary ideographs
  };
  return std::ranges::any_of(RANGES,
                             [&](const auto& range) { return codePoint >= range.first && codePoint <= range.second; });
}

// Marks that belong to the character before them, so that no line may start with one.
bool ClosesText(char32_t codePoint) {
  constexpr std::u32string_view CLOSING = U"、。，．：；？！）」』】〉》〕ー・)]}.,:;!?%";
  return CLOSING.find(codePoint) != std::u32string_view::npos;
}

// And marks that belong to the character after them, so that no line may end with one.
bool OpensText(char32_t codePoint) {
  constexpr std::u32string_view OPENING = U"（「『【〈《〔([{";
  return OPENING.find(codePoint) != std::u32string_view::npos;
}

bool MayBreakBetween(char32_t before, char32_t after) {
  return (IsIdeograph(before) || IsIdeograph(after)) && !ClosesText(after) && !OpensText(before);
}

// Ends a line that cuts the text short.
constexpr char16_t ELLIPSIS[] = u"\u2026";

char32_t TakeShownCharacter(std::u16string_view& text) { return std::max(kit::TakeCodePoint(text), U' '); }

int64_t ToFixed(float width) { return static_cast<int64_t>(std::clamp(width, 0.0f, MAX_LINE_WIDTH) * FIXED_ONE); }

// Sums the advances of a run of characters, and makes up between them for what hinting did to their sides.
class WidthMeter {
 public:
  explicit WidthMeter(const kit::Paint& paint) : paint_(paint) {}

  void Add(char32_t codePoint) {
    const kit::Glyph& glyph = kit::FindGlyph(codePoint, paint_);
    const int32_t kerning = (glyph.leftDelta - previousRightDelta_ + 32) >> 6;
    width_ += glyph.advance + kerning * FIXED_ONE;
    previousRightDelta_ = glyph.rightDelta;
  }

  int64_t Fixed() const { return width_; }
  int32_t Pixels() const { return static_cast<int32_t>(width_ / FIXED_ONE); }

 private:
  const kit::Paint& paint_;
  int64_t width_ = 0;
  int32_t previousRightDelta_ = 0;
};

float LineHeight(const TextLayout& layout) {
  return layout.paint.textSize * layout.spacingFactor + layout.spacingExtra;
}

bool BreaksAtCharacters(WrapMode mode) {
  return mode == WrapMode::OneLineAtCharacters || mode == WrapMode::ManyLinesAtCharacters;
}

bool HasManyLines(WrapMode mode) {
  return mode == WrapMode::ManyLinesAtWords || mode == WrapMode::ManyLinesAtCharacters;
}

float FirstLineTop(const TextLayout& layout) {
  if (layout.verticalAlignment == LayoutAlignment::Top) return layout.box.top;
  const float height = layout.wrapMode == WrapMode::ManyLinesAtWords ? MeasureLayoutHeight(layout) : LineHeight(layout);
  const float room = layout.box.Height() - height;
  return layout.box.top + (layout.verticalAlignment == LayoutAlignment::Center ? room / 2 : room);
}

float LineLeft(const TextLayout& layout, int32_t lineWidth) {
  if (layout.paint.textAlign == kit::TextAlign::Left) return layout.box.left;
  const float room = layout.box.Width() - static_cast<float>(lineWidth);
  return layout.box.left + (layout.paint.textAlign == kit::TextAlign::Center ? room / 2 : room);
}

// Draws one line after another; a colour lasts into the next.
class LinePainter {
 public:
  LinePainter(const TextLayout& layout, kit::Canvas& canvas)
      : layout_(layout), canvas_(canvas), paint_(layout.paint), changes_(layout.colorChanges) {}

  // Gives the width drawn.
  int32_t Draw(const TextLine& line, kit::Point pen) {
    WidthMeter meter(paint_);
    std::u16string_view rest = std::u16string_view(layout_.displayText).substr(line.start, line.end - line.start);
    while (!rest.empty()) {
      ApplyColorChanges(line.end - rest.size());
      const char32_t codePoint = TakeShownCharacter(rest);
      canvas_.DrawGlyph(codePoint, {pen.x + static_cast<float>(meter.Pixels()), pen.y}, paint_);
      meter.Add(codePoint);
    }
    return meter.Pixels();
  }

  // In the colour of the text that it stands for.
  void DrawEllipsis(const TextLine& line, kit::Point pen) {
    ApplyColorChanges(line.end);
    for (std::u16string_view rest = ELLIPSIS; !rest.empty();) canvas_.DrawGlyph(kit::TakeCodePoint(rest), pen, paint_);
  }

  // For the line that the caret is on, or at whose break it is.
  void DrawLayoutCaret(const TextLine& line, kit::Point pen) {
    if (layout_.caretIndex > line.end) {
      pen.y += LineHeight(layout_);
    } else {
      const auto before = std::u16string_view(layout_.displayText).substr(line.start, layout_.caretIndex - line.start);
      pen.x += static_cast<float>(MeasureTextWidth(before, paint_));
    }
    canvas_.DrawLine(pen, {pen.x, pen.y - CARET_HEIGHT}, {.color = paint_.color, .blur = paint_.blur});
  }

 private:
  void ApplyColorChanges(size_t index) {
    for (; !changes_.empty() && changes_.front().index <= index; changes_ = changes_.subspan(1)) {
      paint_.color = changes_.front().color;
    }
  }

  const TextLayout& layout_;
  kit::Canvas& canvas_;
  kit::Paint paint_;
  std::span<const TextColorChange> changes_;
};

// Where the line that starts there ends, and where the one after it starts.
std::pair<size_t, size_t> BreakLine(const TextLayout& layout, size_t start) {
  const std::u16string_view rest = std::u16string_view(layout.displayText).substr(start);
  if (BreaksAtCharacters(layout.wrapMode)) {
    const size_t next = start + FitCharsToWidth(rest, layout.paint, layout.box.Width());
    return {next, next};
  }
  const size_t count = FitWordsToWidth(rest, layout.paint, layout.box.Width());
  const bool endsInBreak = rest[count - 1] == u'\n' || (rest[count - 1] == u' ' && count < rest.size());
  // A carriage return before the line feed shows nothing, but its advance would move an aligned line.
  const bool endsInReturn = count > 1 && rest[count - 1] == u'\n' && rest[count - 2] == u'\r';
  return {start + count - (endsInBreak ? 1 : 0) - (endsInReturn ? 1 : 0), start + count};
}

// The end of a line that is the last to be shown although text follows it: as much as leaves room for the ellipsis,
// without the spaces before it. Null when the rest is only spaces, or when the caret needs the lines as they are.
std::optional<size_t> CutShortEnd(const TextLayout& layout, size_t start, size_t next, bool lastShown) {
  const std::u16string_view text = layout.displayText;
  if (!lastShown || layout.caretVisible || text.find_first_not_of(u" \t\r\n", next) == std::u16string_view::npos) {
    return std::nullopt;
  }
  const int64_t room = ToFixed(layout.box.Width() - static_cast<float>(MeasureTextWidth(ELLIPSIS, layout.paint)));
  std::u16string_view rest = text.substr(start);
  if (const size_t lineFeed = rest.find(u'\n'); lineFeed != std::u16string_view::npos) rest = rest.substr(0, lineFeed);
  WidthMeter meter(layout.paint);
  size_t count = 0;
  for (std::u16string_view left = rest; !left.empty(); count = rest.size() - left.size()) {
    meter.Add(TakeShownCharacter(left));
    if (meter.Pixels() * FIXED_ONE > room) break;
  }
  while (count > 0 && IsSpace(rest[count - 1])) --count;
  return start + count;
}

}  // namespace

void SetLayoutText(TextLayout& layout, std::u16string_view text, const kit::Paint& paint) {
  layout.colorChanges = FindColorChanges(text);
  layout.displayText = StripColorEscapes(text);
  layout.paint = paint;
}

int32_t MeasureTextWidth(std::u16string_view text, const kit::Paint& paint) {
  WidthMeter meter(paint);
  while (!text.empty()) meter.Add(TakeShownCharacter(text));
  return meter.Pixels();
}

size_t FitCharsToWidth(std::u16string_view text, const kit::Paint& paint, float maxWidth) {
  const int64_t limit = ToFixed(maxWidth);
  WidthMeter meter(paint);
  std::u16string_view rest = text;
  while (!rest.empty()) {
    meter.Add(TakeShownCharacter(rest));
    if (meter.Fixed() >= limit) break;
  }
  return text.size() - rest.size();
}

size_t FitWordsToWidth(std::u16string_view text, const kit::Paint& paint, float maxWidth) {
  if (const size_t lineFeed = text.find(u'\n'); lineFeed != std::u16string_view::npos) {
    text = text.substr(0, lineFeed + 1);
  }
  const int64_t limit = ToFixed(maxWidth);
  WidthMeter meter(paint);
  size_t wordStart = 0;
  bool afterSpace = true;
  char32_t previous = U' ';
  for (std::u16string_view rest = text; !rest.empty();) {
    const size_t index = text.size() - rest.size();
    const char32_t codePoint = TakeShownCharacter(rest);
    if (!IsSpace(codePoint) && (afterSpace || MayBreakBetween(previous, codePoint))) wordStart = index;
    afterSpace = IsSpace(codePoint);
    previous = codePoint;
    meter.Add(codePoint);
    if (meter.Fixed() <= limit) continue;

    if (afterSpace) return std::find_if_not(text.begin() + index, text.end(), IsSpace) - text.begin();
    if (wordStart != 0) return wordStart;
    return index != 0 ? index : text.size() - rest.size();
  }
  return text.size();
}

float MeasureLayoutHeight(const TextLayout& layout) {
  const float width = layout.box.Width();
  if (width <= 0) return 0;
  const auto fit = layout.wrapMode == WrapMode::ManyLinesAtCharacters ? FitCharsToWidth : FitWordsToWidth;
  std::u16string_view rest = layout.displayText;
  int count = 0;
  do {
    rest.remove_prefix(fit(rest, layout.paint, width));
    ++count;
  } while (!rest.empty());
  return static_cast<float>(count) * LineHeight(layout);
}

void DrawTextLayout(TextLayout& layout, kit::Canvas& canvas) {
  const std::u16string_view text = layout.displayText;
  layout.lines.clear();
  if (layout.box.Width() <= 0 || text.empty()) return;

  const kit::FontMetrics metrics = kit::GetFontMetrics(layout.paint);
  LinePainter painter(layout, canvas);
  bool caretPending = layout.caretVisible;
  float baseline = FirstLineTop(layout) - metrics.ascent;
  size_t start = 0;
  do {
    auto [end, next] = BreakLine(layout, start);
    const bool lastShown =
        !HasManyLines(layout.wrapMode) || baseline + LineHeight(layout) + metrics.ascent >= layout.box.bottom;
    const std::optional<size_t> cutEnd =
        next < text.size() ? CutShortEnd(layout, start, next, lastShown) : std::nullopt;
    if (cutEnd) end = *cutEnd;
    const TextLine& line = layout.lines.emplace_back(TextLine{start, end, static_cast<float>(kit::Floor(baseline))});
    const std::u16string_view shown = text.substr(start, end - start);
    const int32_t ellipsisWidth = cutEnd ? MeasureTextWidth(ELLIPSIS, layout.paint) : 0;
    const kit::Point pen = {LineLeft(layout, MeasureTextWidth(shown, layout.paint) + ellipsisWidth), baseline};
    if (baseline + metrics.descent + metrics.leading > 0) {
      const int32_t width = painter.Draw(line, pen);
      if (cutEnd) painter.DrawEllipsis(line, {pen.x + static_cast<float>(width), pen.y});
    }
    if (caretPending && layout.caretIndex <= next) {
      painter.DrawLayoutCaret(line, pen);
      caretPending = false;
    }
    start = next;
    baseline += LineHeight(layout);
  } while (HasManyLines(layout.wrapMode) && start < text.size() && baseline + metrics.ascent < layout.box.bottom);

  if (text.back() == u'\n') layout.lines.push_back({start, start, static_cast<float>(kit::Floor(baseline))});
}
