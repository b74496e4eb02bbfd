// The glyphs and images of the HII database.
#pragma once

#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hii_database.h"

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
  } Image;
};

constexpr uint32_t EFI_HII_OUT_FLAG_WRAP = 0x02;
// The system's font, size and style.
constexpr uint32_t EFI_FONT_INFO_SYSTEM_FACE = 0x07;

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  uint32_t FontStyle = 0;
  uint16_t FontSize = 0;
  char16_t FontName[1] = {};
};
static_assert(sizeof(EFI_FONT_DISPLAY_INFO) == 20);

struct EFI_HII_ROW_INFO {
  UINTN StartIndex;
  UINTN EndIndex;
  UINTN LineHeight;
  UINTN LineWidth;
  UINTN BaselineOffset;
};

struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("E9CA4775-8657-47FC-97E7-7ED65A084324");

  EFI_STATUS(EFIAPI* StringToImage)
  (EFI_HII_FONT_PROTOCOL* self, uint32_t flags, const char16_t* text, const void* displayInfo, EFI_IMAGE_OUTPUT** blt,
   UINTN x, UINTN y, void** rows, UINTN* rowCount, UINTN* columns);
  void* StringIdToImage;
  EFI_STATUS(EFIAPI* GetGlyph)
  (EFI_HII_FONT_PROTOCOL* self, char16_t character, const void* displayInfo, EFI_IMAGE_OUTPUT** blt, UINTN* baseline);
  void* GetFontInfo;
};

struct EFI_IMAGE_INPUT {
  uint32_t Flags;
  uint16_t Width;
  uint16_t Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
};

struct EFI_HII_IMAGE_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("31A6406A-6BDF-4E46-B2A2-EBAA89C40920");

  void* NewImage;
  EFI_STATUS(EFIAPI* GetImage)
  (EFI_HII_IMAGE_PROTOCOL* self, EFI_HII_HANDLE handle, uint16_t id, EFI_IMAGE_INPUT* image);
  void* SetImage;
  void* DrawImage;
  void* DrawImageId;
};
