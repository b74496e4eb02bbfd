// The keys of the on-screen keyboard, where they are, and how they look.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "kit/geometry.h"
#include "platform/uefi/gop_client.h"

namespace board {

struct ScreenKey {
  enum class Role { Type, Shift, Close };

  Role role;
  char16_t character;  // that it types
  std::u16string caption;
  kit::IntRect area;  // in the keyboard's picture
};

struct KeyLayout {
  int width = 0;
  int height = 0;
  std::vector<ScreenKey> keys;
};

KeyLayout LayOutKeys(GopClientInputMode mode, bool shifted);

enum class KeyLook { Normal, Hovered, Pressed };
// Row by row, as large as the layout. One key, if it is not null, has that look.
std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> DrawKeys(const KeyLayout& layout, const ScreenKey* marked, KeyLook look);

}  // namespace board
