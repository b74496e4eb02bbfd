// The state of the power-on layer: what the power-on screen draws on, the text screen, the logo, the boot flow that the
// post keys ask for, and the post services that other drivers call. One session lasts as long as the driver.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/console_control.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/post_flow.h"
#include "platform/uefi/post_services.h"

struct TextScreenBuffer;
struct BootGraphicsResourceTable;
class PostPages;

inline constexpr size_t MAX_TEXT_COLUMNS = 100;
inline constexpr size_t MAX_TEXT_ROWS = 31;
inline constexpr size_t MAX_TEXT_CELLS = MAX_TEXT_COLUMNS * MAX_TEXT_ROWS;

struct PixelSize {
  size_t width = 0;
  size_t height = 0;
  bool operator==(const PixelSize&) const = default;
};

// Everything is drawn into `draw`, and a flush sends the console only what differs from `shown`, which holds what the
// console already shows. Change the layout through SetTextLayout, which keeps it within the buffers.
struct TextScreenState {
  TextScreenBuffer* draw = nullptr;
  TextScreenBuffer* shown = nullptr;
  size_t columns = MAX_TEXT_COLUMNS;
  size_t rows = MAX_TEXT_ROWS;
};

struct LogoState {
  // The decoded size of the last picture that DrawPostLogo drew. The overlays place themselves by it.
  PixelSize pictureSize;
  // While set, the pictures that make up the logo are scaled into the logo box.
  bool scaleMode = false;
  // The resolution in which the last picture was drawn; a launch goes back to it. Zero before the first picture.
  PixelSize savedVideo;
};

struct PostSession {
  // What the power-on screen draws on; null when no graphics output sits on a device. An external post UI is given
  // its address, as it is given those of quietBoot and the BGRT values.
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphicsOutput = nullptr;
  // Non-zero while the graphical logo is shown in place of the text screen.
  uint8_t quietBoot = 0;
  // The published ACPI table, which an external post UI may replace, and the key under which it is installed.
  BootGraphicsResourceTable* bgrtTable = nullptr;
  UINTN bgrtTableKey = 0;
  // Null until the power-on screen starts, and when the platform has none.
  ConsoleControlProtocol* consoleControl = nullptr;

  // Whether the flow is to open setup next: the keys, the board and the front end ask for it here.
  bool setupRequested = false;
  // Clear while setup runs, when post messages are refused.
  bool screenActive = true;
  // The BootFlow value that the post keys ask for. It reaches the variable only while that holds no other request.
  uint32_t pendingBootFlow = BOOT_FLOW_NORMAL;
  // The boot flow forbids booting: setup opens again whenever it is left.
  bool stayInSetup = false;

  TextScreenState text;
  LogoState logo;
  // Set while there is a hosted drawing window. True when that takes the pointer at this position.
  bool (*clientPointerRoute)(int32_t x, int32_t y) = nullptr;

  // What the graphical setup pages do for the power-on layer; handed in by the driver's entry.
  PostPages* pages = nullptr;
  // Our instance of the PostServicesProtocol, which the driver's entry fills and publishes. The graphical front end
  // replaces five of its members while it runs.
  PostServicesProtocol services = {};
};

// The BootFlow variable as stored: BOOT_FLOW_NORMAL when it is absent.
uint32_t ReadBootFlow();

// Owned by the power-on layer, for the life of the driver. Reached through this because console events, the post
// services and hooks that other drivers call, and the engine's calls into the power-on screen get no argument of ours;
// the addresses that other drivers hold into it stay fixed.
[[gnu::const]] PostSession& CurrentPost();
