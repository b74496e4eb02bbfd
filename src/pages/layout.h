// A node's layout is a box, which says where it is, and a style, which says how it looks. Both are in the units of
// the 1024 x 768 design.
#pragma once

#include <array>
#include <iterator>
#include <utility>

#include "gui/core/attribute.h"
#include "gui/core/screen_scale.h"

// Relative to the parent. A size of 0 is left to the style or the widget.
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool keepsShape = false;  // the width is scaled like the height, about the box's centre
};

constexpr Box FULL_SCREEN = {0, 0, DESIGN_WIDTH, DESIGN_HEIGHT};

// For a picture that must stay square on a screen that is not 4:3.
constexpr Box Square(int x, int y, int size) { return {x, y, size, size, true}; }

// A style and some more attributes, which override it:
//   constexpr auto WARNING = Extend(theme::TEXT, {{ATTR_TEXT_COLOR, theme::ACCENT_TEXT}});
template <typename Style, size_t MORE>
constexpr auto Extend(const Style& style, const AttributeRecord (&more)[MORE]) {
  constexpr size_t COUNT = sizeof(Style) / sizeof(AttributeRecord);
  return [&]<size_t... I, size_t... J>(std::index_sequence<I...>, std::index_sequence<J...>) {
    return std::array<AttributeRecord, COUNT + MORE>{style[I]..., more[J]...};
  }
  (std::make_index_sequence<COUNT>(), std::make_index_sequence<MORE>());
}
