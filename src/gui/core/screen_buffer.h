// The display: where composited pixels go, and a saved copy of what it showed.
#pragma once

#include <span>

#include "kit/bitmap.h"
#include "platform/uefi/graphics_output.h"

class CScreenBuffer {
 public:
  // Also forgets the saved screen. Null detaches the display.
  void Reset(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, int width, int height);

  EFI_GRAPHICS_OUTPUT_PROTOCOL* GetGraphicsOutput() const { return graphics_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

  // Saves the whole screen of the current mode. Without memory for it there is no saved screen.
  void CaptureScreen();
  // Does nothing without a saved screen, which stays saved.
  void RestoreScreen();
  // Copies these areas of a screen-sized bitmap to the same places on the display.
  void BlitRects(std::span<const kit::IntRect> areas, kit::Bitmap& pixels);

 private:
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  kit::Bitmap saved_;
};

CScreenBuffer& GetScreenBuffer();
