// Measures, breaks and draws text in a box: word or character wrapping, colour escapes and a caret.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/canvas.h"
#include "kit/paint.h"

enum class WrapMode : uint8_t {
  OneLineAtWords = 0,
  ManyLinesAtWords = 1,
  OneLineAtCharacters = 2,
  ManyLinesAtCharacters = 3,
};

enum class LayoutAlignment : uint8_t { Top = 0, Center = 1, Bottom = 2 };

struct TextLine {
  size_t start = 0;  // code units of the display text
  size_t end = 0;    // without the line feed or space at which the line was broken
  float baseline = 0;
};

struct TextColorChange {
  size_t index = 0;  // the first code unit of the display text that has the colour
  kit::Color color = 0;
};

struct TextLayout {
  kit::Rect box;
  float spacingFactor = 1;  // a line is textSize * spacingFactor + spacingExtra high
  float spacingExtra = 0;
  WrapMode wrapMode = WrapMode::ManyLinesAtWords;
  LayoutAlignment verticalAlignment = LayoutAlignment::Top;
  bool caretVisible = false;
  size_t caretIndex = 0;  // code units of the display text

  // Set by SetLayoutText.
  std::u16string displayText;
  std::vector<TextColorChange> colorChanges;
  kit::Paint paint;

  // Set by DrawTextLayout.
  std::vector<TextLine> lines;
};

// The caret rises this far from the baseline.
constexpr float CARET_HEIGHT = 16;

// Copies the paint, and the text without its colour escapes.
void SetLayoutText(TextLayout& layout, std::u16string_view text, const kit::Paint& paint);

// In whole pixels.
int32_t MeasureTextWidth(std::u16string_view text, const kit::Paint& paint);

// Both return the code units on the first line, at least one unless the text is empty. FitCharsToWidth includes the
// character that reaches the width. FitWordsToWidth includes the line feed or the spaces at which it breaks.
size_t FitCharsToWidth(std::u16string_view text, const kit::Paint& paint, float maxWidth);
size_t FitWordsToWidth(std::u16string_view text, const kit::Paint& paint, float maxWidth);

// The height of all wrapped lines, also in the one-line modes. An empty text has one line; a box without width, none.
float MeasureLayoutHeight(const TextLayout& layout);

// Draws the display text with the layout's paint. A line that starts inside the box is drawn whole.
void DrawTextLayout(TextLayout& layout, kit::Canvas& canvas);
