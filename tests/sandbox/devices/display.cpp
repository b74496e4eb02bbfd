#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/uefi/graphics_output.h"
#include "sandbox/devices/devices.h"
#include "sandbox/firmware/device_paths.h"
#include "sandbox/firmware/memory.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

constexpr uint8_t PCI_DEVICE = 1;
constexpr uint32_t COLOR_MASK = 0xFFFFFF;
constexpr size_t PIXEL_SIZE = sizeof(uint32_t);

struct Display {
  std::vector<Resolution> modes;
  std::vector<uint32_t> pixels;
  Resolution size;
  uint64_t blts = 0;
  BltArea lastBlt;
} display;

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION currentInfo;
EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE currentMode;
EFI_GRAPHICS_OUTPUT_PROTOCOL protocol;

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Describe(Resolution mode) {
  const auto width = static_cast<uint32_t>(mode.width);
  return {0, width, static_cast<uint32_t>(mode.height), PixelBlueGreenRedReserved8BitPerColor, {}, width};
}

EFI_STATUS QueryMode(uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (mode >= display.modes.size() || !size || !info) return EFI_INVALID_PARAMETER;
  *size = sizeof **info;
  return GivePoolCopy(BytesOf(Describe(display.modes[mode])), info);
}

EFI_STATUS SetMode(uint32_t mode) {
  if (mode >= display.modes.size()) return EFI_UNSUPPORTED;
  display.size = display.modes[mode];
  display.pixels.resize(static_cast<size_t>(display.size.width * display.size.height));
  FillDisplay(0);
  currentInfo = Describe(display.size);
  currentMode = {static_cast<uint32_t>(display.modes.size()),
                 mode,
                 &currentInfo,
                 sizeof currentInfo,
                 reinterpret_cast<uintptr_t>(display.pixels.data()),
                 display.pixels.size() * PIXEL_SIZE};
  return EFI_SUCCESS;
}

bool OnScreen(size_t x, size_t y, size_t width, size_t height) {
  const size_t columns = currentInfo.HorizontalResolution, rows = currentInfo.VerticalResolution;
  return x <= columns && width <= columns - x && y <= rows && height <= rows - y;
}

EFI_STATUS Blt(void* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t fromX, size_t fromY, size_t toX,
               size_t toY, size_t width, size_t height, size_t rowBytes) {
  const bool fromScreen = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool toScreen = operation != EfiBltVideoToBltBuffer;
  if (operation > EfiBltVideoToVideo || width == 0 || height == 0) return EFI_INVALID_PARAMETER;
  if (fromScreen && !OnScreen(fromX, fromY, width, height)) return EFI_INVALID_PARAMETER;
  if (toScreen && !OnScreen(toX, toY, width, height)) return EFI_INVALID_PARAMETER;

  const auto at = [&](bool screen, size_t x, size_t y) -> void* {
    if (screen) return &display.pixels[y * currentInfo.PixelsPerScanLine + x];
    return static_cast<uint8_t*>(buffer) + y * (rowBytes ? rowBytes : width * PIXEL_SIZE) + x * PIXEL_SIZE;
  };
  const bool upwards = operation == EfiBltVideoToVideo && toY > fromY;
  for (size_t step = 0; step < height; ++step) {
    const size_t row = upwards ? height - 1 - step : step;
    void* to = at(toScreen, toX, toY + row);
    if (operation != EfiBltVideoFill) {
      std::memmove(to, at(fromScreen, fromX, fromY + row), width * PIXEL_SIZE);
    } else if (row == 0) {
      std::fill_n(static_cast<uint32_t*>(to), width, Load<uint32_t>(buffer));
    } else {
      std::memcpy(to, at(true, toX, toY), width * PIXEL_SIZE);
    }
  }
  if (toScreen) {
    ++display.blts;
    display.lastBlt = {static_cast<int>(toX), static_cast<int>(toY), static_cast<int>(width), static_cast<int>(height)};
  }
  return EFI_SUCCESS;
}

void WritePng(std::ostream& file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const auto write = [](png_structp writer, png_bytep data, size_t size) {
    static_cast<std::ostream*>(png_get_io_ptr(writer))->write(reinterpret_cast<char*>(data), std::streamsize(size));
  };
  png_set_write_fn(png, &file, write, [](png_structp) {});
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, currentInfo.HorizontalResolution, currentInfo.VerticalResolution, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (size_t start = 0; start < display.pixels.size(); start += currentInfo.PixelsPerScanLine) {
    png_write_row(png, reinterpret_cast<png_bytep>(&display.pixels[start]));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

}  // namespace

void InitDisplay(std::span<const Resolution> modes) {
  display = {.modes = {modes.begin(), modes.end()}};
  SetMode(0);
  protocol = {.Mode = &currentMode};
  BindWithoutSelf<QueryMode>(protocol.QueryMode);
  BindWithoutSelf<SetMode>(protocol.SetMode);
  BindWithoutSelf<Blt>(protocol.Blt);
}

// As in the stock firmware, the console has an instance too, and only the device's has a device path.
void ConnectDisplay(EFI_HANDLE consoleOut) {
  static const Bytes path = MakePath({PciDeviceNodes(PCI_DEVICE)});
  if (display.modes.empty()) return;
  Install(Install(nullptr, EFI_DEVICE_PATH_PROTOCOL::GUID, path.data()), protocol.GUID, &protocol);
  Install(consoleOut, protocol.GUID, &protocol);
}

// Row by row, because under ASan one checked copy is far cheaper than many checked stores.
void FillDisplay(uint32_t color) {
  const std::vector<uint32_t> row(static_cast<size_t>(display.size.width), color);
  for (auto to = display.pixels.begin(); to != display.pixels.end();) to = std::copy(row.begin(), row.end(), to);
}

Resolution Screen::Size() const { return display.size; }

void Screen::SetMode(Resolution resolution) {
  const HostMemory host;
  const auto mode = static_cast<uint32_t>(std::ranges::find(display.modes, resolution) - display.modes.begin());
  if (IsError(sandbox::SetMode(mode))) Fail("the display has no mode %dx%d", resolution.width, resolution.height);
}

uint32_t Screen::Pixel(int x, int y) const {
  if (!OnScreen(static_cast<size_t>(x), static_cast<size_t>(y), 1, 1)) Fail("(%d, %d) is off the screen", x, y);
  return display.pixels.at(static_cast<size_t>(y * display.size.width + x)) & COLOR_MASK;
}

std::span<const uint32_t> Screen::Pixels() const { return display.pixels; }

uint64_t Screen::Blts() const { return display.blts; }

BltArea Screen::LastBlt() const { return display.lastBlt; }

std::string Screen::Screenshot(std::string_view name) const {
  const HostMemory host;
  std::filesystem::create_directories(SANDBOX_SCREENSHOTS);
  const std::string path = SANDBOX_SCREENSHOTS "/" + std::string(name) + ".png";
  std::ofstream file(path, std::ios::binary);
  WritePng(file);
  return path;
}

}  // namespace sandbox
