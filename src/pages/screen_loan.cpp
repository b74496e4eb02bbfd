#include "pages/screen_loan.h"

#include "gui/core/application.h"
#include "gui/core/paint_manager.h"
#include "gui/core/screen_buffer.h"
#include "post/logo/video_mode.h"

namespace {

PointerCursorProtocol* Pointer() {
  const PointerAdapter* adapter = GetApplication().GetPointerAdapter();
  return adapter ? adapter->Protocol() : nullptr;
}

}  // namespace

ScreenLoan::ScreenLoan() {
  GetScreenBuffer().CaptureScreen();
  if (auto* pointer = Pointer()) {
    pointer->Stop(pointer);
    pointer->HideCursor(pointer);
  }
}

ScreenLoan::~ScreenLoan() {
  if (auto* pointer = Pointer()) {
    pointer->SetSpeed(pointer, POINTER_SPEED_NORMAL);
    pointer->Start(pointer);
  }
  CScreenBuffer& screen = GetScreenBuffer();
  SetClosestGraphicsMode(screen.GetWidth(), screen.GetHeight());
  screen.RestoreScreen();
  // There may have been no memory for the copy.
  GetPaintManager().InvalidateScreen();
}
