#include "gui/core/box_blur.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int RADIUS = 10;
constexpr int WINDOW = 2 * RADIUS + 1;

struct ChannelSums {
  int red = 0, green = 0, blue = 0;

  void Add(kit::Pixel pixel, int weight) {
    red += weight * kit::RedOf(pixel);
    green += weight * kit::GreenOf(pixel);
    blue += weight * kit::BlueOf(pixel);
  }
  kit::Pixel Average() const { return kit::Argb(255, red / WINDOW, green / WINDOW, blue / WINDOW); }
};

// Blurs a row or a column: `count` pixels that lie `stride` apart.
void BlurLine(kit::Pixel* line, int count, size_t stride, std::vector<kit::Pixel>& source) {
  for (int index = 0; index < count; ++index) source[index] = line[index * stride];
  const auto at = [&](int index) { return source[std::clamp(index, 0, count - 1)]; };

  ChannelSums sums;
  for (int index = -RADIUS; index <= RADIUS; ++index) sums.Add(at(index), 1);
  for (int index = 0; index < count; ++index) {
    line[index * stride] = sums.Average();
    sums.Add(at(index + RADIUS + 1), 1);
    sums.Add(at(index - RADIUS), -1);
  }
}

}  // namespace

void BoxBlur(kit::Bitmap& bitmap) {
  std::vector<kit::Pixel> source(std::max(bitmap.Width(), bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) BlurLine(bitmap.Row(y), bitmap.Width(), 1, source);
  for (int x = 0; x < bitmap.Width(); ++x) BlurLine(bitmap.Row(0) + x, bitmap.Height(), bitmap.Width(), source);
}
