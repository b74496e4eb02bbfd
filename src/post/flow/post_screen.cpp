#include "post/flow/post_screen.h"

#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/interfaces/hooks.h"
#include "engine/variables/variable_cache.h"
#include "pictures/logo.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "post/flow/consoles.h"
#include "post/flow/post_keys.h"
#include "post/flow/post_messages.h"
#include "post/flow/post_state.h"
#include "post/logo/bgrt.h"
#include "post/logo/post_graphics.h"
#include "post/logo/post_image.h"
#include "post/logo/post_logo.h"
#include "post/logo/progress_bar.h"
#include "post/post_session.h"
#include "post/text/text_screen.h"

namespace {

bool PostScreenStarted = false;

void ChooseTextLayout() {
  TextModeSize mode = {};
  if (!QueryTextModeSize(mode)) {
    SetTextLayout(FALLBACK_TEXT_COLUMNS, FALLBACK_TEXT_ROWS);
  } else if (mode.columns < CurrentPost().text.columns && mode.rows < CurrentPost().text.rows) {
    RepackPostRows(mode.columns);
    SetTextLayout(mode.columns, mode.rows);
  } else if (mode.columns > CurrentPost().text.columns && mode.rows > CurrentPost().text.rows &&
             !CurrentPost().quietBoot) {
    SetTextMode();
  }
}

void ShowGraphicalLogo() {
  Post.status = POST_STATUS_GRAPHICAL_LOGO;
  if (CurrentPost().consoleControl)
    CurrentPost().consoleControl->SetMode(CurrentPost().consoleControl, ScreenMode::GRAPHICS);
  DrawPostLogoHook();
  MakeProgressBarVisible();
  if (IsProgressBarStarted()) DrawProgressBar();
}

void PrepareTextConsole() {
  SwitchConsoleToText();
  TextModeSize mode;
  if (!QueryTextModeSize(mode)) {
    SetTextLayout(FALLBACK_TEXT_COLUMNS, FALLBACK_TEXT_ROWS);
  } else if (mode.columns > CurrentPost().text.columns && mode.rows > CurrentPost().text.rows) {
    SetTextMode();
  }
  ClearConsole();
}

// Returns the number of text rows that it covers.
size_t DrawTextScreenLogo() {
  const auto screen = GetGraphicsResolution();
  if (!screen) return 0;
  // The console centres its text area on the screen.
  const int64_t left = static_cast<int64_t>(screen->width - CurrentPost().text.columns * TEXT_CELL_WIDTH) / 2;
  const int64_t top = static_cast<int64_t>(screen->height - CurrentPost().text.rows * TEXT_CELL_HEIGHT) / 2;
  const DrawnImage logo = DrawPostImageFile(PICTURE_TEXT_SCREEN_LOGO, PLACE_LEFT_TOP, left, top, ModeChange::Forbidden);
  return (logo.size.height + TEXT_CELL_HEIGHT - 1) / TEXT_CELL_HEIGHT;
}

}  // namespace

void InitPostScreen() {
  PostScreenStarted = true;
  CurrentPost().consoleControl = ArrivedConsoleControl();
  InitPlatformLanguage();
  CurrentPost().quietBoot = ReadAt<PasswordRecord>(GetVariableCopy(VARIABLE_PASSWORDS), 0).quietBoot;
  if (SystemTable()->ConOut) ChooseTextLayout();
  CheckPostPasswordHook();

  if (HasGraphicsOutputArrived() && CurrentPost().quietBoot) ShowGraphicalLogo();
  if (SystemTable()->ConOut) {
    if (!CurrentPost().quietBoot || !CurrentPost().graphicsOutput) {
      EraseGraphicalLogo();
      DrawOemLogo();
    }
    AfterPostScreenHook();
  }
  StartPostKeyTimer();
}

void DrawOemLogo() {
  if (!SystemTable()->ConOut) return;
  if (Post.status < POST_STATUS_BOOT_MENU) Post.status = POST_STATUS_TEXT_LOGO;
  // The console is cleared before the logo is drawn, and not after: clearing it wipes the whole screen.
  PrepareTextConsole();
  InvalidateBgrtStatus();
  if (Post.status == POST_STATUS_BOOT_MENU) return;

  ScrollPostArea(DrawTextScreenLogo());
  AfterOemLogoHook();
}

bool IsPostScreenStarted() { return PostScreenStarted; }

void EnsurePostScreen() {
  if (!PostScreenStarted) InitPostScreen();
}

void EraseGraphicalLogo() {
  ClearGraphicsScreen();
  InvalidateBgrtStatus();
}

EFI_STATUS EFIAPI SwitchToTextPostScreen() {
  if (!CurrentPost().screenActive || !CurrentPost().quietBoot) return EFI_UNSUPPORTED;
  RelocateGraphicsOutput();
  if (!CurrentPost().graphicsOutput) return EFI_UNSUPPORTED;
  CurrentPost().quietBoot = 0;
  EraseGraphicalLogo();
  MarkAllRowsDirty();
  FlushTextScreen();
  DrawOemLogo();
  return EFI_SUCCESS;
}

PostStateAddresses GetPostStateAddresses() {
  return {
      &CurrentPost().graphicsOutput, &CurrentPost().quietBoot, {&CurrentPost().bgrtTable, &CurrentPost().bgrtTableKey}};
}
