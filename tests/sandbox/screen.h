// What the machine shows: the frame buffer of the graphics output, and the cells of the text console.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sandbox {

struct Resolution {
  int width = 0;
  int height = 0;

  bool operator==(const Resolution&) const = default;
};

struct BltArea {
  int x = 0, y = 0, width = 0, height = 0;

  bool operator==(const BltArea&) const = default;
};

class Screen {
 public:
  Resolution Size() const;
  void SetMode(Resolution resolution);
  uint32_t Pixel(int x, int y) const;        // 0xRRGGBB
  std::span<const uint32_t> Pixels() const;  // Row by row; the top byte is whatever was written.
  uint64_t Blts() const;                     // Those that changed the screen.
  BltArea LastBlt() const;

  // Writes NAME.png into the build folder's screenshots/ and gives its path. Console text is not in the picture.
  std::string Screenshot(std::string_view name) const;
  // Compares the screen, pixel by pixel, with the PNG at the path REFERENCE. Gives "" where they are alike, else how
  // they differ, naming the first differing pixel and leaving NAME.png and NAME_difference.png (the reference dimmed,
  // the differing pixels red) in screenshots/. With SETUPFRONT_REMAKE_PICTURES set, it writes a differing or missing
  // reference from the screen instead, and gives "".
  std::string CompareWith(const std::string& reference, std::string_view name) const;
};

struct TextCell {
  char16_t character = u' ';
  uint8_t attribute = 0;
};

class TextScreen {
 public:
  int Columns() const;
  int Rows() const;
  TextCell Cell(int column, int row) const;
  std::string Row(int row) const;  // UTF-8, without trailing spaces.
  std::string Contents() const;    // All rows, each ending in a line feed.
  bool Contains(std::string_view text) const;
  const std::string& Transcript() const;  // All that was written since power was applied.
  // Empties the transcript, which would otherwise grow for as long as a fuzz target's machine lasts.
  void ForgetTranscript();
};

}  // namespace sandbox
