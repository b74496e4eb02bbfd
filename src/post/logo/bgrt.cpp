#include "post/logo/bgrt.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/firmware.h"
#include "platform/uefi/acpi_table.h"
#include "post/logo/post_graphics.h"
#include "post/post_session.h"

struct BootGraphicsResourceTable {
  EFI_ACPI_DESCRIPTION_HEADER Header;
  uint16_t Version;
  uint8_t Status;
  uint8_t ImageType;
  uint64_t ImageAddress;
  uint32_t ImageOffsetX;
  uint32_t ImageOffsetY;
};
static_assert(sizeof(BootGraphicsResourceTable) == 56 && offsetof(BootGraphicsResourceTable, ImageAddress) == 40);

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr uint8_t STATUS_DISPLAYED = 0x01;

constexpr BootGraphicsResourceTable BLANK_TABLE = {
    .Header = {.Signature = {'B', 'G', 'R', 'T'},
               .Length = sizeof(BootGraphicsResourceTable),
               .Revision = 1,
               .Checksum = 0,
               .OemId = {'V', 'E', 'L', 'U', 'N', 'A'},
               .OemTableId = {'Q', ' ', 'E', ' ', 'L', ' '},
               .OemRevision = 0x01072009,
               .CreatorId = {'Q', 'E', 'L', ' '},
               .CreatorRevision = 0x00010013},
    .Version = 1,
    .Status = 0,
    .ImageType = 0,
    .ImageAddress = 0,
    .ImageOffsetX = 0,
    .ImageOffsetY = 0,
};

struct [[gnu::packed]] BmpHeader {
  char magic[2] = {'B', 'M'};
  uint32_t fileSize = 0;
  uint32_t reserved = 0;
  uint32_t pixelOffset = 54;
  uint32_t infoSize = 40;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitsPerPixel = 24;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  uint32_t resolutionsAndColorCounts[4] = {};
};
static_assert(sizeof(BmpHeader) == 54);

constexpr size_t BMP_PIXEL_SIZE = 3;
constexpr size_t BMP_ROW_ALIGNMENT = 4;
constexpr size_t MIN_BMP_BUFFER_SIZE = 4 << 20;

PoolBuffer EncodeBmp(const Pixel* pixels, size_t width, size_t height) {
  const size_t rowSize = (width * BMP_PIXEL_SIZE + BMP_ROW_ALIGNMENT - 1) & ~(BMP_ROW_ALIGNMENT - 1);
  BmpHeader header;
  header.width = width;
  header.height = height;
  header.imageSize = rowSize * height;
  header.fileSize = sizeof header + header.imageSize;

  PoolBuffer bmp = PoolBuffer::Zeroed(std::max(size_t{header.fileSize}, MIN_BMP_BUFFER_SIZE));
  if (!bmp) return {};
  std::memcpy(bmp.data(), &header, sizeof header);
  for (size_t row = 0; row < height; ++row) {
    uint8_t* out = &bmp[sizeof header + (height - 1 - row) * rowSize];
    for (const Pixel& pixel : std::span(pixels + row * width, width)) {
      *out++ = pixel.Blue;
      *out++ = pixel.Green;
      *out++ = pixel.Red;
    }
  }
  return bmp;
}

EFI_STATUS Install(EFI_ACPI_TABLE_PROTOCOL& acpi, BootGraphicsResourceTable& table, UINTN& key) {
  const ByteSpan bytes = BytesOf(table);
  table.Header.Checksum -= std::accumulate(bytes.begin(), bytes.end(), 0);
  return acpi.InstallAcpiTable(&acpi, &table, sizeof table, &key);
}

}  // namespace

PoolBuffer CaptureLogoToBmp() {
  const PixelRect logo = LogoBounds();
  if (!CurrentPost().graphicsOutput || logo.width == 0 || logo.height == 0) return {};
  PoolBuffer buffer = PoolBuffer::Zeroed(logo.width * logo.height * sizeof(Pixel));
  auto* pixels = reinterpret_cast<Pixel*>(buffer.data());
  if (!buffer || IsError(CurrentPost().graphicsOutput->Blt(CurrentPost().graphicsOutput, pixels, EfiBltVideoToBltBuffer,
                                                           logo.x, logo.y, 0, 0, logo.width, logo.height, 0))) {
    return {};
  }
  return EncodeBmp(pixels, logo.width, logo.height);
}

void BuildBgrtTable(PoolBuffer bmp, uint32_t x, uint32_t y, bool displayed) {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  PoolPtr<BootGraphicsResourceTable> table(
      static_cast<BootGraphicsResourceTable*>(AllocateBootPool(sizeof BLANK_TABLE)));
  if (!acpi || !table || !bmp) return;

  *table = BLANK_TABLE;
  table->Status = displayed ? STATUS_DISPLAYED : 0;
  table->ImageAddress = reinterpret_cast<uintptr_t>(bmp.data());
  table->ImageOffsetX = x;
  table->ImageOffsetY = y;
  UINTN key = 0;
  if (IsError(Install(*acpi, *table, key))) return;

  RemoveBgrtTable();
  table->ImageAddress = reinterpret_cast<uintptr_t>(bmp.Release());
  CurrentPost().bgrtTable = table.release();
  CurrentPost().bgrtTableKey = key;
}

// The firmware keeps a copy of the table, so a change means installing it again.
void InvalidateBgrtStatus() {
  if (!CurrentPost().bgrtTable || CurrentPost().bgrtTable->Status == 0) return;
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi || IsError(acpi->UninstallAcpiTable(acpi, CurrentPost().bgrtTableKey))) return;
  CurrentPost().bgrtTable->Status = 0;
  Install(*acpi, *CurrentPost().bgrtTable, CurrentPost().bgrtTableKey);
}

void RemoveBgrtTable() {
  if (!CurrentPost().bgrtTable) return;
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi || IsError(acpi->UninstallAcpiTable(acpi, CurrentPost().bgrtTableKey))) return;
  FreeBootPool(reinterpret_cast<void*>(CurrentPost().bgrtTable->ImageAddress));
  FreeAndClearPointer(&CurrentPost().bgrtTable);
  CurrentPost().bgrtTableKey = 0;
}
