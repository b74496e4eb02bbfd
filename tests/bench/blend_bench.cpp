// Compositing is what the front end spends its time on.
#include "bench/bench.h"
#include "kit/canvas.h"
#include "sandbox/machine.h"

namespace {

// No pixel is opaque or transparent, so none of the short cuts applies.
double BlendSeconds() {
  sandbox::Machine machine;
  kit::Bitmap layer(1024, 768), screen(1024, 768);
  uint32_t seed = 0;
  for (kit::Pixel& pixel : layer.Pixels()) {
    seed = seed * 1664525 + 1013904223;
    pixel = kit::Premultiply(kit::WithAlpha(seed, 1 + kit::AlphaOf(seed) % 254));
  }
  screen.Clear(0xFF204060);
  kit::Canvas canvas(screen);
  return bench::Seconds([&] { canvas.DrawBitmap(layer, {0, 0}); });
}

const bench::Figure BLEND("blend_vs_pixman", 1.0, [] { return BlendSeconds() / bench::PixmanSeconds(); });

}  // namespace
