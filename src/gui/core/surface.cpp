#include "gui/core/surface.h"

#include "kit/pixel_rows.h"

namespace {

void ClearArea(kit::Bitmap& bitmap, const kit::IntRect& area) {
  const kit::IntRect rows = area.Intersection(bitmap.Bounds());
  if (rows.Width() == bitmap.Width()) return kit::SetRow(bitmap.Row(rows.top), rows.Width() * rows.Height(), 0);
  for (int y = rows.top; y < rows.bottom; ++y) kit::SetRow(bitmap.Row(y) + rows.left, rows.Width(), 0);
}

}  // namespace

kit::Canvas& CSurface::GetCanvas() {
  const bool isNew = pixels_ == nullptr;
  if (isNew) pixels_ = std::make_unique<Pixels>(width_, height_);
  if (isNew || (repainting_ && !drawnOn_)) PaintBackdrop(isNew);
  drawnOn_ = true;
  if (!repainting_) drawnArea_ = pixels_->bitmap.Bounds();
  return pixels_->canvas;
}

std::span<kit::Pixel> CSurface::GetPixels() { return GetCanvas().Target().Pixels(); }

void CSurface::BeginRepaint(const Backdrop& backdrop) {
  flatBefore_ = !pixels_ && !backdrop_.image;
  colorBefore_ = backdrop_.color;
  backdrop_ = backdrop;
  if (backdrop.image && backdrop.image->IsEmpty()) backdrop_.image = nullptr;
  repainting_ = true;
  drawnOn_ = false;
}

void CSurface::EndRepaint() {
  if (NeedsPixels()) {
    // Drops whatever transform and clip the control left behind.
    kit::Canvas& canvas = GetCanvas();
    canvas = kit::Canvas(canvas.Target());
    FindDrawnArea();
  } else {
    pixels_.reset();
  }
  repainting_ = false;
  lookChanged_ = !flatBefore_ || pixels_ || backdrop_.image || backdrop_.color != colorBefore_;
}

bool CSurface::NeedsPixels() const {
  if (drawnOn_ || (backdrop_.keepContent && pixels_)) return true;
  const kit::Bitmap* image = backdrop_.image;
  if (!image) return false;
  const bool fitsAsItIs = image->Width() == width_ && image->Height() == height_ && backdrop_.scale == 1;
  return !fitsAsItIs || backdrop_.color != kit::TRANSPARENT;
}

void CSurface::PaintBackdrop(bool isClear) {
  auto& [bitmap, canvas] = *pixels_;
  const kit::Bitmap* image = backdrop_.image;
  const bool hasColor = backdrop_.color != kit::TRANSPARENT;

  bitmap.SetOpaque(false);
  if (backdrop_.keepContent) {
    if (hasColor) canvas.DrawPaint({.color = backdrop_.color});
  } else if (hasColor) {
    bitmap.Clear(backdrop_.color);
  } else if (!isClear) {
    // Beyond what was drawn last, the pixels are clear already: a label's text covers a small part of it.
    ClearArea(bitmap, drawnArea_);
  }
  if (backdrop_.scale != 1) canvas.Scale(backdrop_.scale, backdrop_.scale);
  if (image) canvas.DrawBitmapRect(*image, kit::ToRect({0, 0, width_, height_}));
  bitmap.SetOpaque(backdrop_.opaque || kit::AlphaOf(backdrop_.color) == 255 ||
                   (image && image->IsOpaque() && backdrop_.scale >= 1));
}

void CSurface::FindDrawnArea() {
  const kit::Bitmap& bitmap = pixels_->bitmap;
  drawnArea_ = bitmap.Bounds();
  if (bitmap.IsOpaque()) return;
  kit::IntRect found;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const kit::Pixel* row = bitmap.Row(y);
    const int left = kit::ClearAtStart(row, bitmap.Width());
    if (left == bitmap.Width()) continue;
    const int right = bitmap.Width() - kit::ClearAtEnd(row + left, bitmap.Width() - left);
    found = found.Union({left, y, right, y + 1});
  }
  drawnArea_ = found;
}

bool CSurface::IsBlank() const { return !pixels_ && !backdrop_.image && backdrop_.color == kit::TRANSPARENT; }

kit::IntRect CSurface::ShownArea() const {
  if (IsBlank()) return {};
  const kit::IntRect bounds{0, 0, width_, height_};
  return pixels_ ? drawnArea_.Intersection(bounds) : bounds;
}

bool CSurface::IsOpaque() const {
  if (pixels_) return !pixels_->bitmap.IsEmpty() && pixels_->bitmap.IsOpaque();
  return backdrop_.image ? backdrop_.image->IsOpaque() : kit::AlphaOf(backdrop_.color) == 255;
}

void CSurface::Composite(kit::Canvas& canvas, int x, int y, const kit::Paint& paint) {
  if (IsBlank()) return;
  // Only bitmaps go through a colour matrix.
  if (paint.colorMatrix && !backdrop_.image) GetCanvas();

  const kit::Rect place = kit::ToRect(kit::IntRect::FromSize(x, y, width_, height_));
  if (pixels_ && !paint.colorMatrix && canvas.IsTranslation()) {
    // Clear pixels leave what is beneath as it is, at any alpha.
    const kit::IntRect drawn = drawnArea_.Intersection(pixels_->bitmap.Bounds());
    if (!drawn.IsEmpty()) canvas.DrawBitmapRect(pixels_->bitmap, drawn, kit::ToRect(drawn.Moved(x, y)), paint);
  } else if (const kit::Bitmap* bitmap = pixels_ ? &pixels_->bitmap : backdrop_.image) {
    canvas.DrawBitmap(*bitmap, {place.left, place.top}, paint);
  } else {
    const int alpha = kit::AlphaOf(backdrop_.color) * kit::AlphaOf(paint.color) / 255;
    canvas.DrawRect(place, {.color = kit::WithAlpha(backdrop_.color, static_cast<uint8_t>(alpha))});
  }
}
