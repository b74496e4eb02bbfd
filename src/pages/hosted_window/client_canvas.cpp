#include "pages/hosted_window/client_canvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool Fits(UINTN start, UINTN length, UINTN first, UINTN end) {
  return start >= first && start <= end && length <= end - start;
}

}  // namespace

kit::IntRect GetClientArea(GopClientProtocol& client) {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  client.ClientGetPosition(&client, 0, &y, &x);
  client.ClientGetSize(&client, &width, &height);
  if (std::max({x, y, width, height}) > kit::Bitmap::MAX_SIDE) return {};
  return kit::IntRect::FromSize(x, y, width, height);
}

bool ClientCanvas::FitTo(const kit::IntRect& area) {
  if (picture_.Width() != area.Width() || picture_.Height() != area.Height()) {
    picture_ = kit::Bitmap(area.Width(), area.Height());
  }
  return !picture_.IsEmpty();
}

void ClientCanvas::ReadPicture(GopClientProtocol& client) {
  if (FitTo(GetClientArea(client))) {
    auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(picture_.Row(0));
    client.ClientGetPicture(&client, &pixels);
  }
  change_ = Change::Drawn;
}

template <typename CopyRow>
EFI_STATUS ClientCanvas::ForEachRow(const kit::IntRect& area, UINTN x, UINTN y, UINTN width, UINTN height,
                                    CopyRow copyRow) {
  if (area.IsEmpty() || !Fits(x, width, area.left, area.right) || !Fits(y, height, area.top, area.bottom)) {
    return EFI_INVALID_PARAMETER;
  }
  if (!FitTo(area)) return EFI_OUT_OF_RESOURCES;
  const size_t rowBytes = width * sizeof(kit::Pixel);
  for (UINTN row = 0; row < height; ++row) {
    copyRow(picture_.Row(static_cast<int>(y + row) - area.top) + (x - area.left), row * rowBytes, rowBytes);
  }
  return EFI_SUCCESS;
}

EFI_STATUS ClientCanvas::ClientBltToWindow(const kit::IntRect& area, const void* buffer, UINTN x, UINTN y, UINTN width,
                                           UINTN height) {
  // A whole picture replaces the old one, wherever it is aimed.
  if (std::cmp_equal(width, area.Width()) && std::cmp_equal(height, area.Height())) {
    x = area.left;
    y = area.top;
  }
  const EFI_STATUS status = ForEachRow(area, x, y, width, height, [buffer](kit::Pixel* row, size_t at, size_t size) {
    std::memcpy(row, static_cast<const uint8_t*>(buffer) + at, size);
  });
  if (!IsError(status)) change_ = Change::Drawn;
  return status;
}

EFI_STATUS ClientCanvas::ClientBltFromWindow(const kit::IntRect& area, void* buffer, UINTN x, UINTN y, UINTN width,
                                             UINTN height) {
  if (!buffer) return EFI_INVALID_PARAMETER;
  return ForEachRow(area, x, y, width, height, [buffer](const kit::Pixel* row, size_t at, size_t size) {
    std::memcpy(static_cast<uint8_t*>(buffer) + at, row, size);
  });
}

ClientCanvas::Change ClientCanvas::TakeChange() { return std::exchange(change_, Change::None); }
