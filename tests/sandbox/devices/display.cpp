/*
 * Emulates a graphics device whose frame buffer is an ordinary array of pixels. The firmware side
 * reaches it through the protocol functions, the tests through Screen, and both work on the same
 * display state. InitDisplay must come before ConnectDisplay, because it sets the first mode and
 * fills in the protocol that is then installed. Screenshots and reference pictures pass through
 * libpng, and a comparison answers with a text that is empty when the pictures agree.
 */
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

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
  // Counts the blits that wrote to the screen; reading from it leaves this and lastBlt alone.
  uint64_t blts = 0;
  BltArea lastBlt;
} display;

// The protocol points to currentMode and that to currentInfo, so a change of mode shows through
// pointers the firmware already holds.
EFI_GRAPHICS_OUTPUT_MODE_INFORMATION currentInfo;
EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE currentMode;
EFI_GRAPHICS_OUTPUT_PROTOCOL protocol;

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Describe(Resolution mode) {
  const auto width = static_cast<uint32_t>(mode.width);
  // The last field is the length of a scan line in pixels. It equals the width, so rows follow
  // each other without padding, and Pixel and WritePng rely on that.
  return {0, width, static_cast<uint32_t>(mode.height), PixelBlueGreenRedReserved8BitPerColor, {}, width};
}

EFI_STATUS QueryMode(uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (mode >= display.modes.size() || !size || !info) return EFI_INVALID_PARAMETER;
  *size = sizeof **info;
  return GivePoolCopy(BytesOf(Describe(display.modes[mode])), info);
}

// The size is set before the fill, which builds its row from it. Resizing may move the pixels, so
// the frame buffer's address is published anew each time. A mode of 1024x768 has 786,432 pixels
// and a buffer of 3,145,728 bytes.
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

// Subtracts instead of adding, so that huge arguments cannot wrap round. With 800 columns, x = 790
// leaves room for 10, and a width of 20 is refused.
bool OnScreen(size_t x, size_t y, size_t width, size_t height) {
  const size_t columns = currentInfo.HorizontalResolution, rows = currentInfo.VerticalResolution;
  return x <= columns && width <= columns - x && y <= rows && height <= rows - y;
}

EFI_STATUS Blt(void* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t fromX, size_t fromY, size_t toX,
               size_t toY, size_t width, size_t height, size_t rowBytes) {
  // A fill takes its color from the buffer and so has no source area to check.
  const bool fromScreen = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool toScreen = operation != EfiBltVideoToBltBuffer;
  if (operation > EfiBltVideoToVideo || width == 0 || height == 0) return EFI_INVALID_PARAMETER;
  if (fromScreen && !OnScreen(fromX, fromY, width, height)) return EFI_INVALID_PARAMETER;
  if (toScreen && !OnScreen(toX, toY, width, height)) return EFI_INVALID_PARAMETER;

  // The address of a pixel on the screen or in the caller's buffer. A rowBytes of 0 means that the
  // buffer's rows are as wide as the area: at width 10, pixel (3, 2) starts at byte 2 * 40 + 3 * 4
  // = 92.
  const auto at = [&](bool screen, size_t x, size_t y) -> void* {
    if (screen) return &display.pixels[y * currentInfo.PixelsPerScanLine + x];
    return static_cast<uint8_t*>(buffer) + y * (rowBytes ? rowBytes : width * PIXEL_SIZE) + x * PIXEL_SIZE;
  };
  // When an area moves down over itself, the bottom row must go first, or rows would be
  // overwritten before they are copied. Moving three rows from y = 0 to y = 1 copies row 2 to 3,
  // then 1 to 2, then 0 to 1.
  const bool upwards = operation == EfiBltVideoToVideo && toY > fromY;
  for (size_t step = 0; step < height; ++step) {
    const size_t row = upwards ? height - 1 - step : step;
    void* to = at(toScreen, toX, toY + row);
    if (operation != EfiBltVideoFill) {
      // With fromY equal to toY, source and target can overlap within one row, which memcpy does
      // not allow.
      std::memmove(to, at(fromScreen, fromX, fromY + row), width * PIXEL_SIZE);
    } else if (row == 0) {
      // A fill always runs downwards, so this first row is complete before the others are copied
      // from it.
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

// The screen's pixels, as libpng reads and writes them: 0xXXRRGGBB, of which the top byte is ignored.
struct Picture {
  Resolution size;
  // Only a view: the pixels must outlive the picture.
  std::span<const uint32_t> pixels;
};

Picture ScreenPicture() { return {display.size, display.pixels}; }

struct PngForm {
  int level;    // of zlib
  int filters;  // that libpng may choose from for each row
};

// Screenshots are many and short-lived. References are kept, so they take the smallest form: with their large plain
// areas and sharp edges, the screens pack best unfiltered (by a sixth against libpng's choice of filters).
constexpr PngForm SCREENSHOT_FORM = {1, PNG_ALL_FILTERS};
constexpr PngForm REFERENCE_FORM = {9, PNG_FILTER_NONE};

void WritePng(std::ostream& file, const Picture& picture, PngForm form) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const auto write = [](png_structp writer, png_bytep data, size_t size) {
    static_cast<std::ostream*>(png_get_io_ptr(writer))->write(reinterpret_cast<char*>(data), std::streamsize(size));
  };
  // Without a flush function libpng would use its own, which takes the stream for a C FILE.
  png_set_write_fn(png, &file, write, [](png_structp) {});
  png_set_compression_level(png, form.level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, form.filters);
  const auto width = static_cast<uint32_t>(picture.size.width);
  png_set_IHDR(png, info, width, static_cast<uint32_t>(picture.size.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // On a little-endian machine a pixel lies in memory as blue, green, red and the ignored byte:
  // 0x00FF8000 is 00 80 FF 00. libpng swaps the colors and drops the fourth byte, as the file
  // holds plain RGB.
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (size_t start = 0; start < picture.pixels.size(); start += width) {
    png_write_row(png, reinterpret_cast<png_bytep>(const_cast<uint32_t*>(&picture.pixels[start])));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

std::string WritePngFile(const std::string& path, const Picture& picture, PngForm form) {
  std::ofstream file(path, std::ios::binary);
  WritePng(file, picture, form);
  return path;
}

// Owns its pixels, unlike Picture, and their top bytes are zero.
struct DecodedPicture {
  Resolution size;
  std::vector<uint32_t> pixels;
};

// Any PNG, as 0xRRGGBB pixels; nothing if the file is missing or damaged.
std::optional<DecodedPicture> ReadPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // These stand before setjmp, so that a jump back does not cross their construction.
  DecodedPicture picture;
  std::vector<png_bytep> rows;
  // libpng reports a damaged file by jumping back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  const auto read = [](png_structp reader, png_bytep data, size_t size) {
    auto* from = static_cast<std::istream*>(png_get_io_ptr(reader));
    // A short read must not pass as data. png_error jumps to the setjmp above, and the caller gets
    // nothing.
    if (!from->read(reinterpret_cast<char*>(data), std::streamsize(size))) png_error(reader, "the file ends early");
  };
  png_set_read_fn(png, &file, read);
  png_read_info(png, info);
  // Whether the file has a palette, grays, 16-bit channels or transparency, these steps bring each
  // pixel to four bytes in the order of the screen's. They must come before png_read_update_info,
  // which fixes the row layout they lead to.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_strip_alpha(png);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  picture.size = {static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info))};
  picture.pixels.resize(static_cast<size_t>(picture.size.width) * static_cast<size_t>(picture.size.height));
  for (size_t row = 0; row < static_cast<size_t>(picture.size.height); ++row) {
    // libpng gets pointers to the rows of the whole picture, since an interlaced file fills them
    // in several passes. The vector must not be resized from here on.
    rows.push_back(reinterpret_cast<png_bytep>(&picture.pixels[row * static_cast<size_t>(picture.size.width)]));
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // DescribeDifference masks only the screen's side, so the top byte must be zero here.
  for (uint32_t& pixel : picture.pixels) pixel &= COLOR_MASK;
  return picture;
}

std::string Hex(uint32_t color) {
  char text[sizeof "0xRRGGBB"];
  // The mask keeps the number to six digits, which fill the buffer exactly: 0xFF00AB12 becomes
  // "0x00AB12".
  std::snprintf(text, sizeof text, "0x%06X", color & COLOR_MASK);
  return text;
}

// The reference dimmed to a quarter, so that the differing pixels stand out in full red.
constexpr uint32_t DIFFERENCE_COLOR = 0xFF0000;
// Shifting the whole pixel pushes the low bits of one channel into the next, and the mask removes
// them: 0xFF8040 shifts to 0x3FE010 and is masked to 0x3F2010.
constexpr uint32_t DIMMED_MASK = 0x3F3F3F;
constexpr int DIMMING_SHIFT = 2;

// The reference must have the size of the screen, because one index serves both. Returns an empty
// text and writes nothing if they agree. Otherwise it writes the difference picture, but leaves
// the screenshot it names to CompareWith.
std::string DescribeDifference(const DecodedPicture& reference, const std::string& screenPath,
                               const std::string& differencePath) {
  std::vector<uint32_t> difference(reference.pixels.size());
  size_t first = reference.pixels.size();
  size_t count = 0;
  for (size_t at = 0; at < reference.pixels.size(); ++at) {
    const bool alike = (display.pixels[at] & COLOR_MASK) == reference.pixels[at];
    difference[at] = alike ? (reference.pixels[at] >> DIMMING_SHIFT) & DIMMED_MASK : DIFFERENCE_COLOR;
    if (alike) continue;
    first = std::min(first, at);
    ++count;
  }
  if (count == 0) return "";
  WritePngFile(differencePath, {reference.size, difference}, SCREENSHOT_FORM);
  const size_t width = static_cast<size_t>(reference.size.width);
  const std::string counted = count == 1 ? "1 pixel differs" : std::to_string(count) + " pixels differ";
  // The index counts row by row: at a width of 800, pixel 1605 is at (5, 2).
  return counted + ", the first at (" + std::to_string(first % width) + ", " + std::to_string(first / width) +
         "): " + Hex(display.pixels[first]) + " where the reference has " + Hex(reference.pixels[first]) + "; see " +
         screenPath + " and " + differencePath;
}

}  // namespace

void InitDisplay(std::span<const Resolution> modes) {
  // Starting from a new Display also clears the blit count and the last area. Without modes
  // SetMode refuses, and ConnectDisplay then installs nothing.
  display = {.modes = {modes.begin(), modes.end()}};
  SetMode(0);
  protocol = {.Mode = &currentMode};
  // There is one display, so the functions do without the protocol's self pointer.
  BindWithoutSelf<QueryMode>(protocol.QueryMode);
  BindWithoutSelf<SetMode>(protocol.SetMode);
  BindWithoutSelf<Blt>(protocol.Blt);
}

// As in the stock firmware, the console has an instance too, and only the device's has a device path.
void ConnectDisplay(EFI_HANDLE consoleOut) {
  // Static, because Install is given a pointer to these bytes.
  static const Bytes path = MakePath({PciDeviceNodes(PCI_DEVICE)});
  if (display.modes.empty()) return;
  // The inner call makes a new handle for the device, and the outer one adds the protocol to it.
  Install(Install(nullptr, EFI_DEVICE_PATH_PROTOCOL::GUID, path.data()), protocol.GUID, &protocol);
  Install(consoleOut, protocol.GUID, &protocol);
}

// Row by row, because under ASan one checked copy is far cheaper than many checked stores.
void FillDisplay(uint32_t color) {
  const std::vector<uint32_t> row(static_cast<size_t>(display.size.width), color);
  // The copies meet the end exactly, as SetMode keeps the pixel count at width times height.
  for (auto to = display.pixels.begin(); to != display.pixels.end();) to = std::copy(row.begin(), row.end(), to);
}

Resolution Screen::Size() const { return display.size; }

void Screen::SetMode(Resolution resolution) {
  const HostMemory host;
  // For an unknown resolution this is the number of modes, which SetMode refuses.
  const auto mode = static_cast<uint32_t>(std::ranges::find(display.modes, resolution) - display.modes.begin());
  if (IsError(sandbox::SetMode(mode))) Fail("the display has no mode %dx%d", resolution.width, resolution.height);
}

uint32_t Screen::Pixel(int x, int y) const {
  // A negative coordinate turns into a huge one in the cast and fails this check too.
  if (!OnScreen(static_cast<size_t>(x), static_cast<size_t>(y), 1, 1)) Fail("(%d, %d) is off the screen", x, y);
  return display.pixels.at(static_cast<size_t>(y * display.size.width + x)) & COLOR_MASK;
}

// The top bytes come as they were written, unlike those from Pixel. The view holds until the mode
// is set again.
std::span<const uint32_t> Screen::Pixels() const { return display.pixels; }

uint64_t Screen::Blts() const { return display.blts; }

BltArea Screen::LastBlt() const { return display.lastBlt; }

std::string Screen::Screenshot(std::string_view name) const {
  const HostMemory host;
  std::filesystem::create_directories(SANDBOX_SCREENSHOTS);
  return WritePngFile(SANDBOX_SCREENSHOTS "/" + std::string(name) + ".png", ScreenPicture(), SCREENSHOT_FORM);
}

// Returns an empty text if the screen matches or the reference was remade, and otherwise a message
// for the test. Sizes are compared first, since pixels can only be matched one to one in pictures
// of equal size.
std::string Screen::CompareWith(const std::string& reference, std::string_view name) const {
  const HostMemory host;
  const std::optional<DecodedPicture> expected = ReadPng(reference);
  // Being set is enough: even the value 0 turns it on.
  const bool remake = std::getenv("SETUPFRONT_REMAKE_PICTURES") != nullptr;
  std::string difference;
  if (!expected) {
    difference = "there is no reference picture " + reference;
  } else if (expected->size != display.size) {
    difference = "the screen is " + std::to_string(display.size.width) + "x" + std::to_string(display.size.height) +
                 ", the reference " + std::to_string(expected->size.width) + "x" +
                 std::to_string(expected->size.height);
  } else {
    // DescribeDifference writes its picture before Screenshot would make the folder.
    std::filesystem::create_directories(SANDBOX_SCREENSHOTS);
    const std::string stem = SANDBOX_SCREENSHOTS "/" + std::string(name);
    difference = DescribeDifference(*expected, stem + ".png", stem + "_difference.png");
  }
  if (difference.empty()) return "";
  if (remake) {
    // Only a picture that changed is written, so that the others keep their bytes.
    std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
    WritePngFile(reference, ScreenPicture(), REFERENCE_FORM);
    return "";
  }
  // Written only on failure; this is the screenshot the message refers to.
  Screenshot(name);
  return std::string(name) + ": " + difference + " (SETUPFRONT_REMAKE_PICTURES=1 remakes the references)";
}

}  // namespace sandbox
