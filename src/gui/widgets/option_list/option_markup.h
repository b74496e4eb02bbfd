// The two notations that a form's option texts may carry. The texts come from other drivers, so a stated length is
// only believed as far as the text goes. The results point into the text.
#pragma once

#include <optional>
#include <string_view>

#include "gui/core/typed_value.h"
#include "kit/color.h"

// "[:C,05,FFFF0000,FF000000]Turbo": the visible length, the text colour, the background and the text.
struct ColorMarkup {
  std::u16string_view text;
  kit::Color textColor;
  kit::Color backgroundColor;
};

std::optional<ColorMarkup> ParseColorMarkup(std::u16string_view option);

// "[:S,05,R,,,,]Error" as the last of three options is no choice. It tells a popup select to show this text in place
// of its value, unless the mode letter is N.
struct StatusMarker {
  bool active;
  std::u16string_view text;
  kit::Color color;
};

std::optional<StatusMarker> FindStatusMarker(const OptionsData& data);
