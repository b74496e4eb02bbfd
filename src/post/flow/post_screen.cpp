#include "post/flow/post_screen.h"

#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/interfaces/hooks.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "post/flow/consoles.h"
#include "post/flow/post_keys.h"
#include "post/flow/post_messages.h"
#include "post/flow/post_state.h"
#include "post/logo/bgrt.h"
#include "post/logo/post_logo.h"
#include "post/logo/progress_bar.h"
#include "post/text/text_screen.h"

namespace {

bool PostScreenStarted = false;

void ChooseTextLayout() {
  TextModeSize mode = {};
  if (!QueryTextModeSize(mode)) {
    SetTextLayout(FALLBACK_TEXT_COLUMNS, FALLBACK_TEXT_ROWS);
  } else if (mode.columns < TextColumns && mode.rows < TextRows) {
    RepackPostRows(mode.columns);
    SetTextLayout(mode.columns, mode.rows);
  } else if (mode.columns > TextColumns && mode.rows > TextRows && !QuietBootFlag) {
    SetTextMode();
  }
}

void ShowGraphicalLogo() {
  Post.status = POST_STATUS_GRAPHICAL_LOGO;
  if (PostConsoleControl) PostConsoleControl->SetMode(PostConsoleControl, ScreenMode::GRAPHICS);
  DrawPostLogoHook();
  MakeProgressBarVisible();
  if (IsProgressBarStarted()) DrawProgressBar();
}

}  // namespace

void InitPostScreen() {
  PostScreenStarted = true;
  PostConsoleControl = ArrivedConsoleControl();
  InitPlatformLanguage();
  QuietBootFlag = ReadAt<PasswordRecord>(GetVariableCopy(VARIABLE_PASSWORDS), 0).quietBoot;
  if (SystemTable()->ConOut) ChooseTextLayout();
  CheckPostPasswordHook();

  if (HasGraphicsOutputArrived() && QuietBootFlag) ShowGraphicalLogo();
  if (SystemTable()->ConOut) {
    if (!QuietBootFlag || !PostGraphicsOutput) {
      EraseGraphicalLogo();
      DrawOemLogo();
    }
    AfterPostScreenHook();
  }
  StartPostKeyTimer();
}

bool IsPostScreenStarted() { return PostScreenStarted; }

void EnsurePostScreen() {
  if (!PostScreenStarted) InitPostScreen();
}

void EraseGraphicalLogo() {
  ClearGraphicsScreen();
  InvalidateBgrtStatus();
}

EFI_STATUS EFIAPI DrawGraphicsText(const char16_t* text, uint64_t x, uint64_t y, uint32_t placement,
                                   EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  if (!SystemTable()->ConOut) return EFI_NOT_READY;
  RelocateGraphicsOutput();
  if (IsError(LocateHiiProtocols()) || !GetGraphicsResolution() || !QuietBootFlag) return EFI_UNSUPPORTED;
  if (!text) return EFI_INVALID_PARAMETER;
  if (*text == 0) return EFI_SUCCESS;

  RenderedString image;
  const EFI_STATUS status = RenderStringToImage(text, foreground, background, image);
  if (IsError(status)) return status;
  DrawBltImage(reinterpret_cast<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(image.pixels.data()), placement, image.width,
               image.height, x, y, image.width);
  return status;
}

EFI_STATUS EFIAPI SwitchToTextPostScreen() {
  if (!PostScreenActive || !QuietBootFlag) return EFI_UNSUPPORTED;
  RelocateGraphicsOutput();
  if (!PostGraphicsOutput) return EFI_UNSUPPORTED;
  QuietBootFlag = 0;
  EraseGraphicalLogo();
  MarkAllRowsDirty();
  FlushTextScreen();
  DrawOemLogo();
  return EFI_SUCCESS;
}

PostStateAddresses GetPostStateAddresses() {
  return {&PostGraphicsOutput, &QuietBootFlag, {&BgrtTable, &BgrtTableKey}};
}
