#include "post/logo/post_graphics.h"

#include <algorithm>

#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "platform/firmware.h"
#include "platform/uefi/device_path.h"
#include "post/post_session.h"

namespace {

enum class LogoDrawing { Off, FirstPicture, FurtherPictures };

LogoDrawing Drawing = LogoDrawing::Off;
PixelRect Bounds;

// Offsets come from other drivers. Beyond this one nothing is on any screen, and within it no sum overflows.
constexpr int64_t MAX_OFFSET = INT32_MAX;

struct Point {
  int64_t x;
  int64_t y;
};

Point Place(uint32_t placement, PixelSize picture, PixelSize screen, Point offset) {
  const int64_t spareX = static_cast<int64_t>(screen.width - picture.width);
  const int64_t spareY = static_cast<int64_t>(screen.height - picture.height);
  switch (placement) {
    case PLACE_CENTER_TOP: return {spareX / 2, offset.y};
    case PLACE_RIGHT_TOP: return {spareX - offset.x, offset.y};
    case PLACE_CENTER_RIGHT: return {spareX - offset.x, spareY / 2};
    case PLACE_RIGHT_BOTTOM: return {spareX - offset.x, spareY - offset.y};
    case PLACE_CENTER_BOTTOM: return {spareX / 2, spareY - offset.y};
    case PLACE_LEFT_BOTTOM: return {offset.x, spareY - offset.y};
    case PLACE_CENTER_LEFT: return {offset.x, spareY / 2};
    case PLACE_CENTER:
      if (picture.width > LogoBoxSide(screen.width) || picture.height > LogoBoxSide(screen.height)) {
        return {spareX / 2, spareY / 2};
      }
      return {spareX / 2, static_cast<int64_t>(LogoCenterRow(screen.height) - picture.height / 2)};
    default: return offset;
  }
}

// The part of a picture at `corner` that is on the screen, in screen coordinates.
std::optional<PixelRect> ClipToScreen(Point corner, PixelSize size, PixelSize screen) {
  const int64_t left = std::max<int64_t>(corner.x, 0);
  const int64_t top = std::max<int64_t>(corner.y, 0);
  const int64_t right = std::min<int64_t>(corner.x + size.width, screen.width);
  const int64_t bottom = std::min<int64_t>(corner.y + size.height, screen.height);
  if (left >= right || top >= bottom) return std::nullopt;
  return PixelRect{static_cast<size_t>(left), static_cast<size_t>(top), static_cast<size_t>(right - left),
                   static_cast<size_t>(bottom - top)};
}

void Fill(const PixelRect& rect, EFI_GRAPHICS_OUTPUT_BLT_PIXEL color) {
  const auto screen = GetGraphicsResolution();
  if (!screen || rect.x >= screen->width || rect.y >= screen->height || rect.width == 0 || rect.height == 0) return;
  CurrentPost().graphicsOutput->Blt(CurrentPost().graphicsOutput, &color, EfiBltVideoFill, 0, 0, rect.x, rect.y,
                                    std::min(rect.width, screen->width - rect.x),
                                    std::min(rect.height, screen->height - rect.y), 0);
}

}  // namespace

bool HasDevicePath(EFI_HANDLE handle) { return HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle) != nullptr; }

void RelocateGraphicsOutput() {
  const bool hasDisplay = std::ranges::any_of(LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::GUID), HasDevicePath);
  CurrentPost().graphicsOutput = hasDisplay ? LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr;
}

std::optional<PixelSize> GetGraphicsResolution() {
  if (!CurrentPost().graphicsOutput || !CurrentPost().graphicsOutput->Mode || !CurrentPost().graphicsOutput->Mode->Info)
    return std::nullopt;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& info = *CurrentPost().graphicsOutput->Mode->Info;
  return PixelSize{info.HorizontalResolution, info.VerticalResolution};
}

void DrawBltImage(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels, uint32_t placement, size_t width, size_t height,
                  int64_t x, int64_t y, size_t rowLength) {
  const auto screen = GetGraphicsResolution();
  if (!screen) return;
  const Point corner = Place(placement, {width, height}, *screen,
                             {std::clamp(x, -MAX_OFFSET, MAX_OFFSET), std::clamp(y, -MAX_OFFSET, MAX_OFFSET)});
  const auto visible = ClipToScreen(corner, {width, height}, *screen);
  if (!visible) return;

  // Blt has one buffer argument for both directions; this direction only reads it.
  CurrentPost().graphicsOutput->Blt(CurrentPost().graphicsOutput, const_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels),
                                    EfiBltBufferToVideo, visible->x - corner.x, visible->y - corner.y, visible->x,
                                    visible->y, visible->width, visible->height, rowLength * sizeof *pixels);
  if (LogoDrawActive()) AddToLogoBounds(*visible);
}

void FillGraphicsRect(const PixelRect& rect, EFI_GRAPHICS_OUTPUT_BLT_PIXEL color) {
  if (CurrentPost().quietBoot) Fill(rect, color);
}

void ClearGraphicsScreen() { Fill({0, 0, SIZE_MAX, SIZE_MAX}, BLACK_PIXEL); }

LogoDrawScope::LogoDrawScope() { Drawing = LogoDrawing::FirstPicture; }

LogoDrawScope::~LogoDrawScope() { Drawing = LogoDrawing::Off; }

bool LogoDrawActive() { return Drawing != LogoDrawing::Off; }

PixelRect LogoBounds() { return Bounds; }

void AddToLogoBounds(const PixelRect& rect) {
  if (Drawing == LogoDrawing::FirstPicture) {
    Drawing = LogoDrawing::FurtherPictures;
    Bounds = rect;
    return;
  }
  const size_t right = std::max(Bounds.x + Bounds.width, rect.x + rect.width);
  const size_t bottom = std::max(Bounds.y + Bounds.height, rect.y + rect.height);
  Bounds.x = std::min(Bounds.x, rect.x);
  Bounds.y = std::min(Bounds.y, rect.y);
  Bounds.width = right - Bounds.x;
  Bounds.height = bottom - Bounds.y;
}

EFI_STATUS EFIAPI DrawGraphicsText(const char16_t* text, uint64_t x, uint64_t y, uint32_t placement,
                                   EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  if (!SystemTable()->ConOut) return EFI_NOT_READY;
  RelocateGraphicsOutput();
  if (IsError(LocateHiiProtocols()) || !GetGraphicsResolution() || !CurrentPost().quietBoot) return EFI_UNSUPPORTED;
  if (!text) return EFI_INVALID_PARAMETER;
  if (*text == 0) return EFI_SUCCESS;

  RenderedString image;
  const EFI_STATUS status = RenderStringToImage(text, foreground, background, image);
  if (IsError(status)) return status;
  DrawBltImage(reinterpret_cast<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(image.pixels.data()), placement, image.width,
               image.height, x, y, image.width);
  return status;
}
