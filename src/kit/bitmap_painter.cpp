#include "kit/bitmap_painter.h"

#include <algorithm>
#include <array>

#include "kit/pixel_rows.h"

namespace kit {
namespace {

// Pixels that need work before blending pass through a buffer of this many.
constexpr int CHUNK = 256;
constexpr float FIXED_ONE = 1 << 16;

int64_t ToFixed(float value) { return Round(value * 256) * int64_t{256}; }

// Reads a bitmap between its pixels.
class Sampler {
 public:
  // Upright pictures end at whole pixels and repeat their edge; slanted ones fade out, which smooths their outline.
  enum class Edge { Repeat, Fade };

  // `left` is the first column that the picture may reach.
  Sampler(const Bitmap& bitmap, const IntRect& source, const Matrix& toSource, Edge edge, int left)
      : bitmap_(bitmap),
        source_(source),
        toSource_(Matrix::Translation(-0.5f, -0.5f) * toSource * Matrix::Translation(0.5f, 0.5f)),
        edge_(edge),
        forcedAlpha_(bitmap.IsOpaque() ? BLACK : 0),
        left_(left) {}

  // A pixel's place in the picture is stepped to from the start of its stretch of CHUNK pixels counted from `left`,
  // wherever the run starts: a screen drawn in parts shows what it shows drawn whole.
  void ReadRun(int x, int y, std::span<Pixel> pixels) const {
    while (!pixels.empty()) {
      // Between `left` and x, so within an int, whatever the distance between them.
      const auto stretch = static_cast<int>(left_ + (int64_t{x} - left_) / CHUNK * CHUNK);
      const size_t count = std::min(pixels.size(), static_cast<size_t>(int64_t{stretch} + CHUNK - x));
      ReadStretch(stretch, x, y, pixels.first(count));
      x += static_cast<int>(count);
      pixels = pixels.subspan(count);
    }
  }

 private:
  void ReadStretch(int stretch, int x, int y, std::span<Pixel> pixels) const {
    const Point start = toSource_.Map({static_cast<float>(stretch), static_cast<float>(y)});
    const int64_t stepX = Round(toSource_.xx * FIXED_ONE);
    const int64_t stepY = Round(toSource_.yx * FIXED_ONE);
    int64_t sourceX = ToFixed(start.x) + stepX * (x - stretch);
    int64_t sourceY = ToFixed(start.y) + stepY * (x - stretch);
    if (stepY == 0 && ReadsWithin(sourceX, stepX, sourceY, pixels.size()))
      return ReadRowRun(sourceX, stepX, sourceY, pixels);
    for (Pixel& pixel : pixels) {
      pixel = Sample(sourceX, sourceY);
      sourceX += stepX;
      sourceY += stepY;
    }
  }

  // Whether a run along a row reads only pixels of the source, and those on its right and below are there too.
  bool ReadsWithin(int64_t fixedX, int64_t stepX, int64_t fixedY, size_t count) const {
    const int64_t lastX = fixedX + stepX * static_cast<int64_t>(count - 1);
    const int64_t top = fixedY >> 16;
    return stepX >= 0 && fixedX >> 16 >= source_.left && (lastX >> 16) + 1 < source_.right && top >= source_.top &&
           top + 1 < source_.bottom;
  }

  // The same samples as Sample gives, with the two rows found once.
  void ReadRowRun(int64_t fixedX, int64_t stepX, int64_t fixedY, std::span<Pixel> pixels) const {
    const int y = static_cast<int>(fixedY >> 16);
    const uint32_t lowerWeight = fixedY >> 8 & 0xFF;
    const Pixel* upper = bitmap_.Row(y);
    const Pixel* lower = bitmap_.Row(y + 1);
    for (Pixel& pixel : pixels) {
      const auto x = static_cast<int>(fixedX >> 16);
      const uint32_t rightWeight = fixedX >> 8 & 0xFF;
      const auto mixRow = [&](const Pixel* row) {
        return rightWeight == 0 ? row[x] | forcedAlpha_
                                : Mixed(row[x] | forcedAlpha_, row[x + 1] | forcedAlpha_, rightWeight);
      };
      pixel = lowerWeight == 0 ? mixRow(upper) : Mixed(mixRow(upper), mixRow(lower), lowerWeight);
      fixedX += stepX;
    }
  }

  Pixel At(int x, int y) const {
    if (source_.Contains(x, y)) return bitmap_.At(x, y) | forcedAlpha_;
    if (edge_ == Edge::Fade) return 0;
    return bitmap_.At(std::clamp(x, source_.left, source_.right - 1), std::clamp(y, source_.top, source_.bottom - 1)) |
           forcedAlpha_;
  }

  Pixel Sample(int64_t fixedX, int64_t fixedY) const {
    const int x = static_cast<int>(fixedX >> 16);
    const int y = static_cast<int>(fixedY >> 16);
    const uint32_t rightWeight = fixedX >> 8 & 0xFF;
    const uint32_t lowerWeight = fixedY >> 8 & 0xFF;
    const auto mixRow = [&](int row) {
      return rightWeight == 0 ? At(x, row) : Mixed(At(x, row), At(x + 1, row), rightWeight);
    };
    return lowerWeight == 0 ? mixRow(y) : Mixed(mixRow(y), mixRow(y + 1), lowerWeight);
  }

  const Bitmap& bitmap_;
  IntRect source_;
  Matrix toSource_;  // from pixel centre to pixel centre
  Edge edge_;
  Pixel forcedAlpha_;
  int left_;
};

// A colour matrix in fixed point. It works on straight colours.
class ColorFilter {
 public:
  explicit ColorFilter(const ColorMatrix* matrix) : enabled_(matrix != nullptr) {
    if (enabled_) std::ranges::transform(*matrix, factors_.begin(), ToFixed);
  }

  void Apply(std::span<Pixel> pixels) const {
    if (!enabled_) return;
    // Most neighbours are alike, so the last answer is kept.
    Pixel input = 0;
    Pixel output = Filter(input);
    for (Pixel& pixel : pixels) {
      if (pixel != input) {
        input = pixel;
        output = Filter(input);
      }
      pixel = output;
    }
  }

 private:
  Pixel Filter(Pixel pixel) const {
    const int alpha = AlphaOf(pixel);
    const auto straight = [alpha](int channel) { return alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha; };
    const int red = straight(RedOf(pixel)), green = straight(GreenOf(pixel)), blue = straight(BlueOf(pixel));
    const auto channel = [&](int row) {
      const int64_t* f = &factors_[row * 5];
      const int64_t sum = f[0] * red + f[1] * green + f[2] * blue + f[3] * alpha + f[4];
      return static_cast<uint32_t>(std::clamp<int64_t>((sum + (1 << 15)) >> 16, 0, 255));
    };
    return Premultiply(Argb(channel(3), channel(0), channel(1), channel(2)));
  }

  bool enabled_;
  std::array<int64_t, std::tuple_size_v<ColorMatrix>> factors_ = {};
};

void Blend(Pixel* row, const Pixel* source, int count, uint8_t alpha) {
  if (alpha == 255) {
    BlendRow(row, source, count);
  } else {
    BlendRowFaded(row, source, count, alpha);
  }
}

// `readRun(x, y, pixels)` supplies the source for a run of the target.
template <typename RunReader>
void PaintThroughBuffer(const DrawTarget& target, const IntRect& area, const Paint& paint, RunReader readRun) {
  const ColorFilter filter(paint.colorMatrix);
  std::array<Pixel, CHUNK> buffer;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; x += CHUNK) {
      const int count = std::min(CHUNK, area.right - x);
      const std::span pixels(buffer.data(), count);
      readRun(x, y, pixels);
      filter.Apply(pixels);
      if (target.clipMask != nullptr) {
        const uint8_t* coverage = target.clipMask->At(x, y);
        for (Pixel& pixel : pixels) pixel = Faded(pixel, *coverage++);
      }
      Blend(target.bitmap.Row(y) + x, pixels.data(), count, AlphaOf(paint.color));
    }
  }
}

// The target's (x, y) shows the bitmap's (x + dx, y + dy).
void PaintUnscaled(const DrawTarget& target, const IntRect& area, const Bitmap& bitmap, int dx, int dy,
                   const Paint& paint) {
  const uint8_t alpha = AlphaOf(paint.color);
  if (paint.colorMatrix != nullptr || target.clipMask != nullptr || (bitmap.IsOpaque() && alpha != 255)) {
    return PaintThroughBuffer(target, area, paint, [&](int x, int y, std::span<Pixel> pixels) {
      const Pixel* source = bitmap.Row(y + dy) + (x + dx);
      if (bitmap.IsOpaque()) return CopyRowOpaque(pixels.data(), source, static_cast<int>(pixels.size()));
      std::copy_n(source, pixels.size(), pixels.begin());
    });
  }
  for (int y = area.top; y < area.bottom; ++y) {
    Pixel* row = target.bitmap.Row(y) + area.left;
    const Pixel* source = bitmap.Row(y + dy) + (area.left + dx);
    if (bitmap.IsOpaque()) {
      CopyRowOpaque(row, source, area.Width());
    } else {
      Blend(row, source, area.Width(), alpha);
    }
  }
}

}  // namespace

void PaintBitmap(const DrawTarget& target, const Bitmap& bitmap, const IntRect& source, const Matrix& toDevice,
                 const Paint& paint) {
  if (source.IsEmpty() || AlphaOf(paint.color) == 0 || toDevice.Determinant() == 0) return;
  const bool upright = toDevice.IsAxisAligned();
  const Rect mapped = toDevice.MapRect(ToRect(source));
  const IntRect destination = upright ? Round(mapped) : RoundOut(mapped).Grown(1);
  const IntRect area = destination.Intersection(target.clip);

  if (upright && toDevice.xx > 0 && toDevice.yy > 0 && destination.Width() == source.Width() &&
      destination.Height() == source.Height()) {
    return PaintUnscaled(target, area, bitmap, source.left - destination.left, source.top - destination.top, paint);
  }
  const Sampler sampler(bitmap, source, toDevice.Inverse(), upright ? Sampler::Edge::Repeat : Sampler::Edge::Fade,
                        destination.left);
  PaintThroughBuffer(target, area, paint,
                     [&](int x, int y, std::span<Pixel> pixels) { sampler.ReadRun(x, y, pixels); });
}

}  // namespace kit
