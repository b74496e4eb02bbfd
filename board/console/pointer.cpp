// The pointer service over the USB tablet. It draws no cursor of its own, and a tablet has no speed.
#include <algorithm>

#include "board/console/console.h"
#include "board/console/usb_tablet.h"
#include "platform/firmware.h"
#include "platform/uefi/pointer_cursor.h"

namespace board {
namespace {

struct Axis {
  int32_t first;
  int32_t end;

  int32_t Scale(uint16_t position) const {
    const int64_t share = std::min<int32_t>(position, TabletReport::RANGE - 1);
    return first + static_cast<int32_t>(share * (end - first) / TabletReport::RANGE);
  }
};

UsbTablet tablet;
TabletReport current;
Axis horizontal = {0, 1024};
Axis vertical = {0, 768};

// What was clicked while nobody was reading was not aimed at the screen that comes next.
EFI_STATUS EFIAPI CatchUp(PointerCursorProtocol*) {
  while (const auto report = tablet.TakeReport()) current = *report;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Update(PointerCursorProtocol*) {
  current = tablet.TakeReport().value_or(current);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetBounds(PointerCursorProtocol* self, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (right <= left || bottom <= top) return EFI_INVALID_PARAMETER;
  horizontal = {left, right};
  vertical = {top, bottom};
  return CatchUp(self);
}

EFI_STATUS EFIAPI GetPosition(PointerCursorProtocol*, int32_t* x, int32_t* y, int32_t* buttons) {
  if (!x || !y || !buttons) return EFI_INVALID_PARAMETER;
  *x = horizontal.Scale(current.x);
  *y = vertical.Scale(current.y);
  *buttons = current.buttons;
  return EFI_SUCCESS;
}

PointerButtonState StateOf(const TabletReport& report) {
  if (report.wheel != 0) return report.wheel > 0 ? PointerButtonState::WHEEL_UP : PointerButtonState::WHEEL_DOWN;
  if (report.buttons & TabletReport::LEFT) return PointerButtonState::LEFT;
  if (report.buttons & TabletReport::RIGHT) return PointerButtonState::RIGHT;
  if (report.buttons & TabletReport::MIDDLE) return PointerButtonState::MIDDLE;
  return PointerButtonState::NONE;
}

EFI_STATUS EFIAPI GetButtonState(PointerCursorProtocol*, PointerButtonState* state) {
  if (!state) return EFI_INVALID_PARAMETER;
  *state = StateOf(current);
  return EFI_SUCCESS;
}

uint8_t EFIAPI IsBusy(PointerCursorProtocol*) { return tablet.HasReport() || current.buttons != 0; }

EFI_STATUS EFIAPI AcceptSetting(PointerCursorProtocol*, uint32_t) { return EFI_SUCCESS; }

// Reports arrive by themselves, so there is nothing to poll.
void EFIAPI Service(void*) {}

PointerCursorProtocol pointerCursor = {
    .Update = Update,
    .SetBounds = SetBounds,
    .Start = CatchUp,
    .Stop = CatchUp,
    .GetPosition = GetPosition,
    .SetSpeed = AcceptSetting,
    .GetButtonState = GetButtonState,
    .HideCursor = CatchUp,
    .SetCursorState = AcceptSetting,
    .IsBusy = IsBusy,
    .Service = Service,
};

}  // namespace

void InstallPointer() {
  tablet.Connect();
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &pointerCursor);
}

}  // namespace board
