// The colours and pictures that a widget keeps for each of its five looks.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/images/image_loader.h"
#include "kit/color.h"
#include "platform/uefi/base.h"

class CElement;

enum Look : uint8_t { LOOK_NORMAL, LOOK_FOCUSED, LOOK_GREYED, LOOK_HOVER, LOOK_HOVER_FOCUSED };
constexpr size_t LOOK_COUNT = 5;

// A picture file in a firmware volume or, without one, a picture of an image set.
struct Picture {
  std::optional<EFI_GUID> file = {};
  EFI_GUID set = GuiImagePackGuid;
  uint16_t id = 0;  // 0 is none

  bool IsSet() const { return file || id != 0; }
  // Makes it the element's image and turns DrawImage on. When it is not set, does nothing and returns false.
  bool ShowOn(CElement* element) const;
};

struct Appearance {
  kit::Color textColor = 0;
  kit::Color backgroundColor = 0;
  kit::Color outlineColor = 0;  // for these two, 0 keeps the colour that is showing
  kit::Color fillColor = 0;
  Picture image = {};
  Picture icon = {};
  bool useImage = false;  // for subclasses: show the image in place of the background colour
};
