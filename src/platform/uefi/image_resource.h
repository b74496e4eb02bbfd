// The platform's store of encoded pictures, grouped in image sets. Its members take no interface argument.
#pragma once

#include "platform/uefi/base.h"

// The data that the two Get members return stays the platform's.
struct ImageResourceProtocol {
  static constexpr EFI_GUID GUID = Guid("DE97C321-8C29-4AA7-8543-18F4C3949A18");

  void* unused[16];
  EFI_STATUS(EFIAPI* OpenImageSet)(const EFI_GUID* imageSet);
  EFI_STATUS(EFIAPI* GetImage)(const EFI_GUID* imageSet, uint16_t id, const void** data, UINTN* size);
  EFI_STATUS(EFIAPI* CloseImageSet)(const EFI_GUID* imageSet);
  EFI_STATUS(EFIAPI* GetFrame)
  (const EFI_GUID* imageSet, uint16_t id, UINTN stripFormat, UINTN frame, const void** data, UINTN* size);
};
static_assert(offsetof(ImageResourceProtocol, OpenImageSet) == 128);
static_assert(offsetof(ImageResourceProtocol, GetFrame) == 152);

// What GetFrame is told of every strip that the front end shows.
constexpr UINTN IMAGE_STRIP_FORMAT = 28;

// The image set that holds the front end's pictures.
inline constexpr EFI_GUID GuiImagePackGuid = Guid("CC5840D2-D8EA-459E-BAF4-349AC710EBBE");
