#include "post/logo/progress_bar.h"

#include <algorithm>

#include "post/logo/post_graphics.h"

namespace {

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL LIGHT_GRAY = {0xC0, 0xC0, 0xC0, 0};
constexpr size_t FRAME_THICKNESS = 2;

struct ProgressBarState {
  PixelRect bar;
  size_t stepWidth = 0;
  size_t filledWidth = 0;
  bool visible = false;
  bool started = false;
};

ProgressBarState State;

void DrawFrame(const PixelRect& bar) {
  const size_t across = std::min(FRAME_THICKNESS, bar.width);
  const size_t down = std::min(FRAME_THICKNESS, bar.height);
  FillGraphicsRect({bar.x, bar.y, bar.width, down}, LIGHT_GRAY);
  FillGraphicsRect({bar.x, bar.y + bar.height - down, bar.width, down}, LIGHT_GRAY);
  FillGraphicsRect({bar.x, bar.y, across, bar.height}, LIGHT_GRAY);
  FillGraphicsRect({bar.x + bar.width - across, bar.y, across, bar.height}, LIGHT_GRAY);
}

}  // namespace

EFI_STATUS StartLogoProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps) {
  if (steps == 0) return EFI_INVALID_PARAMETER;
  State.stepWidth = width / steps;
  State.bar = {x, y, State.stepWidth * steps, height};
  // Steps taken before the logo is up have not been shown yet, and still count.
  if (State.visible) State.filledWidth = 0;
  State.started = true;
  return EFI_SUCCESS;
}

EFI_STATUS DrawProgressBar() {
  if (!State.started) return EFI_UNSUPPORTED;
  State.filledWidth += State.stepWidth;
  if (State.visible && State.filledWidth <= State.bar.width) {
    FillGraphicsRect(State.bar, BLACK_PIXEL);
    FillGraphicsRect({State.bar.x, State.bar.y, State.filledWidth, State.bar.height}, LIGHT_GRAY);
    DrawFrame(State.bar);
  }
  return EFI_SUCCESS;
}

void MakeProgressBarVisible() { State.visible = true; }

bool IsProgressBarStarted() { return State.started; }
