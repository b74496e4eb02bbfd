// The frame buffer and its modes.
#pragma once

#include "platform/uefi/base.h"

// Describes the display's modes and the calls that change them and move pixels. QueryMode
// describes a mode by number, SetMode switches to it, and Mode then shows the current one. Blt
// copies between a buffer of these four-byte pixels and the screen.
struct EFI_GRAPHICS_OUTPUT_BLT_PIXEL {
  uint8_t Blue;
  uint8_t Green;
  uint8_t Red;
  uint8_t Reserved;
};

enum EFI_GRAPHICS_OUTPUT_BLT_OPERATION : uint32_t {
  EfiBltVideoFill,
  EfiBltVideoToBltBuffer,
  EfiBltBufferToVideo,
  EfiBltVideoToVideo
};
enum EFI_GRAPHICS_PIXEL_FORMAT : uint32_t {
  PixelRedGreenBlueReserved8BitPerColor,
  PixelBlueGreenRedReserved8BitPerColor,
  PixelBitMask,
  // There is no frame buffer to write to directly in this format, so drawing has to go through
  // Blt.
  PixelBltOnly
};

struct EFI_GRAPHICS_OUTPUT_MODE_INFORMATION {
  uint32_t Version;
  uint32_t HorizontalResolution;
  uint32_t VerticalResolution;
  EFI_GRAPHICS_PIXEL_FORMAT PixelFormat;
  uint32_t PixelInformation[4];
  // May exceed HorizontalResolution, so rows must be stepped by this. With 1376 pixels per line on
  // a 1366-pixel screen, row 2 starts at pixel 2752.
  uint32_t PixelsPerScanLine;
};
static_assert(sizeof(EFI_GRAPHICS_OUTPUT_MODE_INFORMATION) == 36);

struct EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE {
  uint32_t MaxMode;
  uint32_t Mode;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* Info;
  UINTN SizeOfInfo;
  EFI_PHYSICAL_ADDRESS FrameBufferBase;
  UINTN FrameBufferSize;
};

struct EFI_GRAPHICS_OUTPUT_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("9042A9DE-23DC-4A38-96FB-7ADED080516A");

  EFI_STATUS(EFIAPI* QueryMode)
  (EFI_GRAPHICS_OUTPUT_PROTOCOL* self, uint32_t mode, UINTN* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  EFI_STATUS(EFIAPI* SetMode)(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, uint32_t mode);
  // `rowBytes` is the length of a whole buffer row; zero means that the rows are exactly `width`
  // pixels.
  EFI_STATUS(EFIAPI* Blt)
  (EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
   EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sourceX, UINTN sourceY, UINTN destinationX, UINTN destinationY,
   UINTN width, UINTN height, UINTN rowBytes);
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE* Mode;
};
