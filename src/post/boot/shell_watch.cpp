#include "post/boot/shell_watch.h"

#include "engine/support/events.h"
#include "platform/firmware.h"
#include "post/logo/bgrt.h"
#include "post/logo/post_graphics.h"
#include "post/text/text_screen.h"

namespace {

constexpr EFI_GUID SHELL_PROTOCOLS[] = {Guid("47C7B223-C42A-11D2-8E57-00A0C969723B"),
                                        Guid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E")};
constexpr UINTN SHELL_TEXT_MODE = 3;

EFI_EVENT ShellStartEvents[std::size(SHELL_PROTOCOLS)];

void EFIAPI OnShellStart(EFI_EVENT, void*) {
  StopWatchingForShell();
  InvalidateBgrtStatus();
  ClearGraphicsScreen();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = SystemTable()->ConOut;
  if (!console) return;
  console->ClearScreen(console);
  ShowConsoleCursor(true);
  console->SetMode(console, SHELL_TEXT_MODE);
}

}  // namespace

void WatchForShellStart() {
  StopWatchingForShell();
  for (size_t i = 0; i < std::size(SHELL_PROTOCOLS); ++i) {
    void* registration = nullptr;
    if (IsError(
            BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnShellStart, nullptr, &ShellStartEvents[i])))
      continue;
    BootServices()->RegisterProtocolNotify(&SHELL_PROTOCOLS[i], ShellStartEvents[i], &registration);
  }
}

void StopWatchingForShell() {
  for (EFI_EVENT& event : ShellStartEvents) CloseTimerEvent(&event);
}
