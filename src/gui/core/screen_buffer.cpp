#include "gui/core/screen_buffer.h"

namespace {

void Transfer(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, EFI_GRAPHICS_OUTPUT_BLT_OPERATION direction, kit::Bitmap& bitmap,
              const kit::IntRect& area) {
  if (!graphics || area.IsEmpty()) return;
  graphics->Blt(graphics, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(bitmap.Pixels().data()), direction,
                area.left, area.top, area.left, area.top, area.Width(), area.Height(), bitmap.RowBytes());
}

}  // namespace

CScreenBuffer& GetScreenBuffer() {
  static auto* const buffer = new CScreenBuffer;
  return *buffer;
}

void CScreenBuffer::Reset(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, int width, int height) {
  graphics_ = graphics;
  width_ = width;
  height_ = height;
  saved_ = {};
}

void CScreenBuffer::CaptureScreen() {
  saved_ = {};
  if (!graphics_) return;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *graphics_->Mode->Info;
  saved_ = kit::Bitmap(static_cast<int>(mode.HorizontalResolution), static_cast<int>(mode.VerticalResolution));
  Transfer(graphics_, EfiBltVideoToBltBuffer, saved_, saved_.Bounds());
}

void CScreenBuffer::RestoreScreen() { Transfer(graphics_, EfiBltBufferToVideo, saved_, saved_.Bounds()); }

void CScreenBuffer::BlitRects(std::span<const kit::IntRect> areas, kit::Bitmap& pixels) {
  for (const kit::IntRect& area : areas) {
    Transfer(graphics_, EfiBltBufferToVideo, pixels, area.Intersection(pixels.Bounds()));
  }
}
