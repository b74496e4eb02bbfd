#include "post/flow/post_services.h"

#include "engine/security/external_ui.h"
#include "engine/support/post_status.h"
#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/uefi/external_post_ui.h"
#include "post/dialogs/post_dialogs.h"
#include "post/flow/consoles.h"
#include "post/flow/post_flow.h"
#include "post/flow/post_messages.h"
#include "post/flow/post_screen.h"
#include "post/logo/post_graphics.h"
#include "post/logo/progress_bar.h"
#include "post/post_session.h"
#include "post/text/text_screen.h"

namespace {

bool HasConsole() { return SystemTable()->ConOut != nullptr; }

// Puts the screen back at the end of its scope: the pixels, for the text screen's logo is in no text buffer, and the
// cells, or the next box would be taken to be on the screen already.
class ScreenKeeper {
 public:
  ScreenKeeper() : size_(GetGraphicsResolution().value_or(PixelSize{})) {
    if (size_.width != 0) pixels_ = PoolBuffer::Zeroed(size_.width * size_.height * sizeof(Pixel));
    if (pixels_ && IsError(Transfer(EfiBltVideoToBltBuffer))) pixels_ = {};
  }
  ~ScreenKeeper() {
    RestoreDrawBuffer(cells_);
    MarkAllRowsDirty();
    FlushTextScreen();
    if (pixels_ && GetGraphicsResolution() == size_) Transfer(EfiBltBufferToVideo);
  }

 private:
  using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

  EFI_STATUS Transfer(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation) {
    return CurrentPost().graphicsOutput->Blt(CurrentPost().graphicsOutput, reinterpret_cast<Pixel*>(pixels_.data()),
                                             operation, 0, 0, 0, 0, size_.width, size_.height, 0);
  }

  SavedTextScreen cells_ = SaveTextScreen();
  PixelSize size_;
  PoolBuffer pixels_;
};

EFI_STATUS EFIAPI ShowMessageBox(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* answer) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (auto* ui = ConnectExternalUi()) return ui->ShowMessageBox(title, message, type, answer);
  std::optional<ScreenKeeper> keeper;
  if (Post.status == POST_STATUS_TEXT_LOGO) keeper.emplace();
  return ShowSimpleTextMessageBox(title, message, type, answer);
}

EFI_STATUS EFIAPI StartProgressBar(uint64_t x, uint64_t y, uint64_t width, uint64_t height, uint64_t steps) {
  if (auto* ui = ConnectExternalUi()) return ui->StartProgressBar(x, y, width, height, steps);
  return StartLogoProgressBar(x, y, width, height, steps);
}

EFI_STATUS EFIAPI StepProgressBar() {
  if (auto* ui = ConnectExternalUi()) return ui->StepProgressBar();
  return DrawProgressBar();
}

uint32_t EFIAPI GetPostStatus() { return static_cast<uint32_t>(Post.status); }

EFI_STATUS EFIAPI ShowInfoBox(const char16_t* title, const char16_t* message, uint64_t seconds, EFI_EVENT* timer) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (auto* ui = ConnectExternalUi()) return ui->ShowInfoBox(title, message, seconds, timer);
  return ShowTimedTextMessageBox(title, message, seconds, timer);
}

EFI_STATUS EFIAPI ShowPopupMenu(EFI_HII_HANDLE hiiHandle, uint16_t titleId, uint16_t helpId, PopupMenuItem* items,
                                uint16_t itemCount, uint16_t* selected) {
  if (!HasConsole() || Post.status < POST_STATUS_WAITING) return EFI_NOT_READY;
  if (auto* ui = ConnectExternalUi()) return ui->ShowPopupMenu(hiiHandle, titleId, helpId, items, itemCount, selected);
  return ShowTextPopupMenu(hiiHandle, titleId, helpId, items, itemCount, selected);
}

EFI_STATUS EFIAPI ShowMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* help,
                                   uint32_t category, uint8_t type, const uint16_t* buttonIds, uint16_t buttonCount,
                                   const PostKey* hotKeys, uint16_t hotKeyCount, uint8_t* answer, PostKey* key) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (auto* ui = ConnectExternalUi()) {
    return ui->ShowMessageBoxEx(title, message, help, category, type, buttonIds, buttonCount, hotKeys, hotKeyCount,
                                answer, key);
  }
  return ShowTextMessageBoxEx(title, message, help, category, type, buttonIds, buttonCount, hotKeys, hotKeyCount,
                              answer, key);
}

EFI_STATUS EFIAPI ShowProgressBox(uint8_t action, const char16_t* title, const char16_t* message, const char16_t* help,
                                  uint64_t percent, void** box, PostKey* key) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (auto* ui = ConnectExternalUi()) return ui->ShowProgressBox(action, title, message, help, percent, box, key);
  return ShowTextProgressBox(action, title, message, help, percent, box, key);
}

EFI_STATUS EFIAPI ShowTextEntryBox(EFI_HII_HANDLE hiiHandle, uint16_t titleId, TextEntryItem* items, uint16_t itemCount,
                                   TextEntryFilterFunction filter) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (auto* ui = ConnectExternalUi()) return ui->ShowTextEntryBox(hiiHandle, titleId, items, itemCount, filter);
  return RunTextEntryBox(hiiHandle, titleId, items, itemCount, filter);
}

}  // namespace

PostServicesProtocol PostServicesTable() {
  return {
      .RunPostFlow = RunPostFlow,
      .ShowPostMessage = ShowPostMessage,
      .ShowPostMessageWithAttribute = ShowPostMessageWithAttribute,
      .DrawGraphicsText = DrawGraphicsText,
      .ShowMessageBox = ShowMessageBox,
      .SwitchToTextPostScreen = SwitchToTextPostScreen,
      .SetPostCursor = SetPostCursor,
      .GetPostCursor = GetPostCursor,
      .StartProgressBar = StartProgressBar,
      .StepProgressBar = StepProgressBar,
      .GetPostStatus = GetPostStatus,
      .ShowInfoBox = ShowInfoBox,
      .SetPostMessageAttribute = SetPostMessageAttribute,
      .ShowPopupMenu = ShowPopupMenu,
      .ShowMessageBoxEx = ShowMessageBoxEx,
      .ShowProgressBox = ShowProgressBox,
      .GetPostMessageAttribute = GetPostMessageAttribute,
      .ShowTextEntryBox = ShowTextEntryBox,
  };
}
