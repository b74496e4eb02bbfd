// What one element looks like, kept between composites. A surface owns pixels only once somebody draws on it: most
// elements are empty, one flat colour or one picture, and are composited without any.
#pragma once

#include <memory>
#include <span>

#include "kit/bitmap.h"
#include "kit/canvas.h"

class CSurface {
 public:
  // What lies beneath the control's own drawing.
  struct Backdrop {
    kit::Color color = kit::TRANSPARENT;
    const kit::Bitmap* image = nullptr;  // stretched over the whole surface; borrowed until the next repaint
    float scale = 1;                     // of everything that is drawn
    bool opaque = false;
    bool keepContent = false;  // paint over the previous pixels
  };

  CSurface(int width, int height) : width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // For CControl::Paint. Ask for the canvas only when there is something to draw, as that allocates the pixels. When
  // the pool has no room for them, drawing does nothing.
  kit::Canvas& GetCanvas();
  std::span<kit::Pixel> GetPixels();
  bool HasPixels() const { return pixels_ != nullptr; }

  // The element brackets its control's Paint with these.
  void BeginRepaint(const Backdrop& backdrop);
  void EndRepaint();
  // After a repaint: false only when it was one flat colour before and is the same colour now.
  bool LookChanged() const { return lookChanged_; }

  bool IsBlank() const;
  // Where compositing can show anything, in the surface's own pixels; beyond it, all is clear.
  kit::IntRect ShownArea() const;
  // Whether compositing at full alpha hides all that is beneath.
  bool IsOpaque() const;
  // The paint gives the alpha and the colour matrix.
  void Composite(kit::Canvas& canvas, int x, int y, const kit::Paint& paint);

 private:
  struct Pixels {
    Pixels(int width, int height) : bitmap(width, height), canvas(bitmap) {}

    kit::Bitmap bitmap;
    kit::Canvas canvas;
  };

  bool NeedsPixels() const;
  void FindDrawnArea();
  void PaintBackdrop(bool isClear);

  int width_;
  int height_;
  Backdrop backdrop_;
  bool repainting_ = false;
  bool drawnOn_ = false;
  bool lookChanged_ = true;
  kit::Color colorBefore_ = kit::TRANSPARENT;
  bool flatBefore_ = false;
  std::unique_ptr<Pixels> pixels_;
  // Where the pixels are not all clear, as of the last repaint; all of them once somebody draws outside one. A label's
  // text fills a small part of its row, and compositing the rest would only read clear pixels.
  kit::IntRect drawnArea_;
};
