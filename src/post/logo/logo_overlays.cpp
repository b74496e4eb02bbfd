#include "post/logo/logo_overlays.h"

#include <algorithm>
#include <optional>

#include "engine/support/nvram.h"
#include "pictures/logo.h"
#include "platform/hardware.h"
#include "post/board_query.h"
#include "post/logo/post_image.h"
#include "post/logo/post_logo.h"
#include "post/overclock_settings.h"
#include "post/post_pages.h"
#include "post/post_session.h"

namespace {

// The reference clock in units of 100 Hz: 1,000,000 is the nominal 100 MHz.
constexpr uint32_t TOKEN_REFERENCE_CLOCK = 38;
constexpr uint64_t CLOCK_UNITS_PER_MHZ = 10'000;

// The four pictures form one strip; these are their distances from its left end.
constexpr int64_t STRIP_WIDTH = 285;
constexpr int64_t BADGE_X = 0;
constexpr int64_t TENS_X = 206;
constexpr int64_t UNITS_X = 231;
constexpr int64_t PERCENT_SIGN_X = 256;
// How far the strip reaches up into the logo.
constexpr int64_t OVERLAP = 100;
constexpr int64_t SCALED_OVERLAP = 40;
// There is room for two digits.
constexpr uint32_t MAX_SHOWN_PERCENT = 99;

constexpr EFI_GUID DIGIT_PICTURES[] = {PICTURE_DIGIT_0, PICTURE_DIGIT_1, PICTURE_DIGIT_2, PICTURE_DIGIT_3,
                                       PICTURE_DIGIT_4, PICTURE_DIGIT_5, PICTURE_DIGIT_6, PICTURE_DIGIT_7,
                                       PICTURE_DIGIT_8, PICTURE_DIGIT_9};

void DrawOverlay(const EFI_GUID& file, Placement placement, int64_t x, int64_t y) {
  CurrentPost().logo.scaleMode = false;
  const LogoDrawScope scope;
  DrawPostImageFile(file, placement, x, y, ModeChange::Allowed);
}

uint32_t BaseClockMhz() {
  const auto type = ReadBoardCpuTypeByte();
  if (!type) return 0;
  const uint32_t divisor = QueryBoardByte(BOARD_QUERY_BASE_DIVISOR).value_or(0);
  const uint32_t multiplier = QueryBoardByte(BOARD_QUERY_BASE_MULTIPLIER).value_or(0);
  // The first generation states its divisor as a power of two.
  if (type->code == 1) return divisor < 32 ? (multiplier + 16) * 100 >> divisor : 0;
  return divisor != 0 ? multiplier * 200 / divisor : 0;
}

// 0 when the badge is not to be shown.
uint32_t ShownPercent() {
  if (QueryBoardByte(BOARD_QUERY_LOGO_OVERLAYS_OFF).value_or(1) == 1) return 0;
  PoolBuffer settings = PoolBuffer::Zeroed(OVERCLOCK_SETTINGS_SIZE);
  if (!settings || IsError(ReadNvram(OVERCLOCK_SETTINGS_NAME, OcSettingsVariableGuid, settings))) return 0;
  return settings[OVERCLOCK_AUTO_TUNING] != 0 ? std::min(ComputeOverclockPercent(settings), MAX_SHOWN_PERCENT) : 0;
}

int64_t StripTop(PixelSize screen) {
  if (!IsScaledLogoSelected()) {
    const int64_t height = CurrentPost().logo.pictureSize.height;
    return (static_cast<int64_t>(screen.height) - height) / 2 + height - OVERLAP;
  }
  const int64_t height = FitIntoLogoBox(CurrentPost().logo.pictureSize, screen).height;
  return static_cast<int64_t>(LogoCenterRow(screen.height)) - height / 2 + height - SCALED_OVERLAP;
}

void DrawStripPicture(int64_t x, EFI_GUID (*pictureFor)(uint32_t percent)) {
  const auto screen = GetGraphicsResolution();
  if (!screen || CurrentPost().logo.pictureSize.width == 0 || CurrentPost().logo.pictureSize.height == 0) return;
  const uint32_t percent = ShownPercent();
  if (percent == 0) return;
  DrawOverlay(pictureFor(percent), PLACE_CUSTOM, (static_cast<int64_t>(screen->width) - STRIP_WIDTH) / 2 + x,
              StripTop(*screen));
}

}  // namespace

void DrawLargeScreenLogoOverlay() {
  const auto screen = GetGraphicsResolution();
  if (screen && IsLargeScreen(*screen)) DrawOverlay(PICTURE_LARGE_SCREEN_PROMPT, PLACE_CENTER_BOTTOM, 0, 0);
}

void DrawOverclockBadge() {
  DrawStripPicture(BADGE_X, [](uint32_t) { return PICTURE_OVERCLOCK_BADGE; });
}

void DrawOverclockTensDigit() {
  DrawStripPicture(TENS_X, [](uint32_t percent) { return DIGIT_PICTURES[percent / 10]; });
}

void DrawOverclockUnitsDigit() {
  DrawStripPicture(UNITS_X, [](uint32_t percent) { return DIGIT_PICTURES[percent % 10]; });
}

void DrawOverclockPercentSign() {
  DrawStripPicture(PERCENT_SIGN_X, [](uint32_t) { return PICTURE_PERCENT_SIGN; });
}

uint32_t ComputeOverclockPercent(std::span<const uint8_t> overclockSettings) {
  const uint64_t base = BaseClockMhz() * CLOCK_UNITS_PER_MHZ;
  if (base == 0) return 0;
  const uint64_t current = uint64_t{ReadConfigToken32(TOKEN_REFERENCE_CLOCK) / 100} *
                           CurrentPost().pages->ReadCoreMhz(overclockSettings).value_or(0);
  return current > base ? std::min<uint64_t>((current - base) * 100 / base, UINT32_MAX) : 0;
}
