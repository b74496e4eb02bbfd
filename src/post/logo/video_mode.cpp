#include "post/logo/video_mode.h"

#include <optional>

#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/edid_active.h"
#include "post/logo/bgrt.h"
#include "post/logo/post_graphics.h"
#include "post/logo/post_logo.h"
#include "post/post_session.h"

namespace {

constexpr PixelSize DEFAULT_SIZE = {1024, 768};

// Byte offsets in the EDID's base block. The sizes are those of its first detailed timing.
constexpr size_t EDID_BLOCK_SIZE = 128;
constexpr size_t EDID_FEATURES = 0x18;
constexpr size_t EDID_WIDTH_LOW = 0x38;
constexpr size_t EDID_WIDTH_HIGH = 0x3A;
constexpr size_t EDID_HEIGHT_LOW = 0x3B;
constexpr size_t EDID_HEIGHT_HIGH = 0x3D;
constexpr uint8_t FEATURE_PREFERRED_TIMING = 0x02;

template <typename Visitor>
void ForEachMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, Visitor visit) {
  for (uint32_t mode = 0; mode < graphics.Mode->MaxMode; ++mode) {
    UINTN infoSize = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (IsError(graphics.QueryMode(&graphics, mode, &infoSize, &info))) continue;
    visit(mode, PixelSize{info->HorizontalResolution, info->VerticalResolution});
    FreeBootPool(info);
  }
}

size_t Difference(size_t a, size_t b) { return a > b ? a - b : b - a; }

// The console splitter's graphics output has no device path, and knows of no monitor.
EFI_HANDLE FindDisplayDevice() {
  for (const EFI_HANDLE handle : LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::GUID)) {
    if (HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle)) return handle;
  }
  return nullptr;
}

std::optional<PixelSize> PreferredSize(const EFI_EDID_ACTIVE_PROTOCOL* monitor) {
  if (!monitor || !monitor->Edid || monitor->SizeOfEdid < EDID_BLOCK_SIZE) return std::nullopt;
  const uint8_t* edid = monitor->Edid;
  const PixelSize size{(edid[EDID_WIDTH_HIGH] & 0xF0u) << 4 | edid[EDID_WIDTH_LOW],
                       (edid[EDID_HEIGHT_HIGH] & 0xF0u) << 4 | edid[EDID_HEIGHT_LOW]};
  if (!(edid[EDID_FEATURES] & FEATURE_PREFERRED_TIMING) || size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

std::optional<uint32_t> ChooseMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, std::optional<PixelSize> preferred) {
  std::optional<uint32_t> exact, sameShape, fallback;
  ForEachMode(graphics, [&](uint32_t mode, PixelSize size) {
    if (size == preferred) exact = mode;
    if (preferred && size.width * preferred->height == size.height * preferred->width) sameShape = mode;
    if (size == DEFAULT_SIZE) fallback = mode;
  });
  return exact ? exact : sameShape ? sameShape : fallback;
}

void WipeScreen() {
  ClearGraphicsScreen();
  InvalidateBgrtStatus();
}

}  // namespace

void SetClosestGraphicsMode(size_t width, size_t height) {
  if (!CurrentPost().graphicsOutput) return;
  uint32_t closest = 0;
  size_t smallestDistance = SIZE_MAX;
  ForEachMode(*CurrentPost().graphicsOutput, [&](uint32_t mode, PixelSize size) {
    const size_t distance = Difference(size.width, width) + Difference(size.height, height);
    if (distance > smallestDistance) return;
    smallestDistance = distance;
    closest = mode;
  });
  CurrentPost().graphicsOutput->SetMode(CurrentPost().graphicsOutput, closest);
}

void SelectPostVideoMode() {
  const EFI_HANDLE display = FindDisplayDevice();
  if (!display) return;
  const auto* monitor = HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(display);
  if (monitor && !IsScaledLogoSelected()) return WipeScreen();

  auto* graphics = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
  const auto mode = ChooseMode(*graphics, PreferredSize(monitor));
  if (!mode) return;
  graphics->SetMode(graphics, *mode);
  WipeScreen();
}
