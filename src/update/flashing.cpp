#include "update/flashing.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/events.h"
#include "engine/support/print.h"
#include "pages/dialogs/message_box.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/uefi/console_control.h"
#include "strings/update.h"
#include "update/capsule.h"
#include "update/flash_page.h"
#include "update/update_settings.h"

namespace {

constexpr uint64_t RESET_DELAY = 50'000'000;  // 5 s
constexpr UINTN FULL_BAR_MICROSECONDS = 500'000;
constexpr uint16_t POST_CODE_PORT = 0x80;
constexpr uint8_t POST_CODE_RESET_FAILED = 0x55;

// The driver's callback has no context.
struct {
  const volatile uint32_t* remaining;
  uint32_t total;
} work;

void EFIAPI OnFlashProgress() {
  const uint32_t done = work.total - *work.remaining;
  if (done <= work.total) CurrentFlashPage().ShowProgress(done, work.total);
}

void EFIAPI ResetTimerNotify(EFI_EVENT /*event*/, void* /*context*/) {
  RuntimeServices()->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

enum class KeyboardReset : bool { Quick, Extended };

void LockConsole(KeyboardReset reset) {
  if (auto* console = LocateProtocol<ConsoleControlProtocol>()) console->LockStdIn(console, CONSOLE_LOCK_PASSWORD);
  if (auto* input = SystemTable()->ConIn) input->Reset(input, reset == KeyboardReset::Extended);
}

// The console stays locked either way.
EFI_STATUS FlashUpdateImage(ByteSpan image, std::u16string& error) {
  FirmwareUpdateProtocol* driver = FindUpdateProtocol();
  if (!driver) {
    error = GetHiiString(STR_FLASH_NO_DRIVER);
    return EFI_NOT_FOUND;
  }
  LockConsole(KeyboardReset::Quick);
  CurrentFlashPage().ShowFlashProgressPage();
  work.remaining = driver->UpdateInfo->remainingWork;
  work.total = *work.remaining;
  *driver->UpdateInfo->flags = driver->FLAGS;
  if (driver->Flash(image.data(), OnFlashProgress, driver->MODE) != 0) {
    error = ReadErrorText(*driver);
    CurrentFlashPage().EndProgress();
    return EFI_UNSUPPORTED;
  }
  BootServices()->Stall(FULL_BAR_MICROSECONDS);
  return EFI_SUCCESS;
}

[[noreturn]] void ResetAfterFlash() {
  EFI_EVENT timer = nullptr;
  CreateTimerEvent(&timer, ResetTimerNotify, nullptr, TimerRelative, RESET_DELAY, TPL_NOTIFY);
  LockConsole(KeyboardReset::Extended);
  DebugPrint("Update: flashed\n");
  RunMessageBox(u"", GetHiiString(STR_FLASH_UPDATED));
  ColdReset();
}

// Null when it refuses the image.
FirmwareUpdateProtocol* DriverThatAccepts(ByteSpan image) {
  FirmwareUpdateProtocol* driver = FindUpdateProtocol();
  return driver && !IsError(CheckUpdateImage(*driver, image)) ? driver : nullptr;
}

void ReportBadImage(const char* reason, uint16_t textId) {
  DebugPrint("Update: %a\n", reason);
  MessageBoxIds(STR_FLASH_BOX_TITLE, textId);
}

bool Confirm(const FirmwareIdentity& image, ImageSource source) {
  std::u16string text =
      Format(GetHiiString(STR_FLASH_INFORMATION), image.model, image.versionMajor, image.versionMinor, image.date);
  if (source == ImageSource::Download) text = GetHiiString(STR_NET_DOWNLOADED) + u'\n' + text;
  DebugPrint("Update: version %s%s accepted\n", image.versionMajor, image.versionMinor);
  return MessageBoxIdText(STR_FLASH_CONFIRM, text, MESSAGE_BOX_YES_NO) == ANSWER_OK;
}

}  // namespace

void ConfirmAndFlash(ByteSpan image, ImageSource source) {
  if (IsError(LoadUpdateDriver(image))) return ReportBadImage("no update driver", STR_FLASH_NOT_FIRMWARE);
  const FirmwareUpdateProtocol* driver = DriverThatAccepts(image);
  if (!driver) return ReportBadImage("image refused", STR_FLASH_REFUSED);

  const FirmwareIdentity identity = ReadIdentity(*driver);
  CurrentFlashPage().ShowUpdateFileInfo(identity);
  if (!Confirm(identity, source)) return;
  if (source == ImageSource::Drive) CurrentFlashPage().ShowImageName(identity);

  std::u16string error;
  if (!IsError(FlashUpdateImage(image, error))) ResetAfterFlash();
  DebugPrint("Update: failed: %s\n", error);
  MessageBoxIdText(STR_FLASH_FAILED, error);
}

void FlashFromCapsuleHob() {
  const ByteSpan image = GetCapsuleFromHob();
  std::u16string error;
  if (!IsError(LoadUpdateDriver(image)) && DriverThatAccepts(image) && !IsError(FlashUpdateImage(image, error))) {
    ResetAfterFlash();
  }
  DebugPrint("Update: the capsule failed: %s\n", error);
  RunMessageBox(u"", GetHiiString(STR_FLASH_CAPSULE_FAILED));
}

void ColdReset() {
  RuntimeServices()->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  for (;;) IoWrite8(POST_CODE_PORT, POST_CODE_RESET_FAILED);
}
