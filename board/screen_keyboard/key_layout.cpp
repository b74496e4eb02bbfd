/*
 * Builds the on-screen keyboard in two steps: LayOutKeys places the keys for an input mode and
 * shift state, and DrawKeys paints such a layout into a new pixel buffer. Placement goes through
 * LayoutBuilder, whose cursor moves right after a key and down at the end of a row. No state stays
 * here between calls, so the caller keeps the layout and points at one of its keys to have it
 * marked.
 */
#include "board/screen_keyboard/key_layout.h"

#include <algorithm>

#include "platform/firmware.h"
#include "platform/uefi/hii_font.h"

namespace board {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;
using Role = ScreenKey::Role;

// The pitches include the gap: a key of one unit is 36 - 4 = 32 pixels wide and 32 - 4 = 28 high.
constexpr int KEY_PITCH = 36;
constexpr int ROW_PITCH = 32;
constexpr int GAP = 4;
constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 19;

constexpr Pixel GROUND = {0x1E, 0x19, 0x17};
constexpr Pixel CAPTION = {0xFF, 0xFF, 0xFF};
constexpr Pixel KEY_COLORS[] = {{0x3E, 0x35, 0x31}, {0x5C, 0x50, 0x4A}, {0x2E, 0x2A, 0xC6}};  // by KeyLook

constexpr std::u16string_view PLAIN_ROWS[] = {u"`1234567890-=", u"qwertyuiop[]\\", u"asdfghjkl;'", u"zxcvbnm,./"};
constexpr std::u16string_view SHIFTED_ROWS[] = {u"~!@#$%^&*()_+", u"QWERTYUIOP{}|", u"ASDFGHJKL:\"", u"ZXCVBNM<>?"};

// Adds keys from left to right and from top to bottom.
class LayoutBuilder {
 public:
  LayoutBuilder& Key(Role role, char16_t character, std::u16string caption, int units) {
    // A wide key also covers the gaps between its units, which keeps the columns aligned: two
    // units give 2 * 36 - 4 = 68 pixels.
    const auto area = kit::IntRect::FromSize(x_, y_, units * KEY_PITCH - GAP, ROW_PITCH - GAP);
    layout_.keys.push_back({role, character, std::move(caption), area});
    x_ = area.right + GAP;
    layout_.width = std::max(layout_.width, x_);
    layout_.height = area.bottom + GAP;
    return *this;
  }
  LayoutBuilder& Characters(std::u16string_view characters) {
    for (const char16_t character : characters) Key(Role::Type, character, {character}, 1);
    return *this;
  }
  LayoutBuilder& Backspace() { return Key(Role::Type, u'\b', u"Back", 2); }
  LayoutBuilder& Enter(int units) { return Key(Role::Type, u'\r', u"Enter", units); }
  LayoutBuilder& Close() { return Key(Role::Close, 0, u"Close", 2); }
  void EndRow() {
    x_ = GAP;
    y_ += ROW_PITCH;
  }
  KeyLayout Finish() { return std::move(layout_); }

 private:
  KeyLayout layout_;
  int x_ = GAP;
  int y_ = GAP;
};

void DrawCaption(EFI_IMAGE_OUTPUT& picture, const ScreenKey& key, Pixel ground) {
  auto* font = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  if (!font) return;
  const EFI_FONT_DISPLAY_INFO style = {CAPTION, ground, EFI_FONT_INFO_SYSTEM_FACE};
  // A single letter on a 32-pixel key starts (32 - 8) / 2 = 12 pixels in.
  const int x = key.area.left + (key.area.Width() - GLYPH_WIDTH * static_cast<int>(key.caption.size())) / 2;
  const int y = key.area.top + (key.area.Height() - GLYPH_HEIGHT) / 2;
  EFI_IMAGE_OUTPUT* output = &picture;
  font->StringToImage(font, 0, key.caption.c_str(), &style, &output, x, y, nullptr, nullptr, nullptr);
}

}  // namespace

KeyLayout LayOutKeys(GopClientInputMode mode, bool shifted) {
  // The rows of a mode add up to the same units, 5 for digits and 15 otherwise, so their right
  // edges meet. The full keyboard is thus 4 + 15 * 36 = 544 pixels wide and 4 + 4 * 32 = 132 high.
  LayoutBuilder keys;
  if (mode == GopClientInputMode::DIGITS) {
    keys.Characters(u"789").Backspace().EndRow();
    keys.Characters(u"456").Close().EndRow();
    keys.Characters(u"123").Enter(2).EndRow();
    keys.Key(Role::Type, u'0', u"0", 3).Characters(u".-").EndRow();
  } else {
    const auto& rows = shifted ? SHIFTED_ROWS : PLAIN_ROWS;
    keys.Characters(rows[0]).Backspace().EndRow();
    keys.Characters(rows[1]).Close().EndRow();
    keys.Characters(rows[2]).Enter(4).EndRow();
    keys.Key(Role::Shift, 0, u"Shift", 2).Characters(rows[3]).Key(Role::Type, u' ', u"Space", 3).EndRow();
  }
  return keys.Finish();
}

std::vector<Pixel> DrawKeys(const KeyLayout& layout, const ScreenKey* marked, KeyLook look) {
  std::vector<Pixel> pixels(layout.width * layout.height, GROUND);
  EFI_IMAGE_OUTPUT picture = {
      static_cast<uint16_t>(layout.width), static_cast<uint16_t>(layout.height), {pixels.data()}};
  for (const ScreenKey& key : layout.keys) {
    // The mark is compared by address, so it has to point into this very layout; an equal key from
    // another one would not match.
    const Pixel color = KEY_COLORS[static_cast<size_t>(&key == marked ? look : KeyLook::Normal)];
    for (int y = key.area.top; y < key.area.bottom; ++y) {
      std::fill_n(&pixels[y * layout.width + key.area.left], key.area.Width(), color);
    }
    DrawCaption(picture, key, color);
  }
  return pixels;
}

}  // namespace board
