#include "pages/secure_erase/erase_run.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "pages/dialogs/message_box.h"
#include "pages/dialogs/progress_box.h"
#include "pages/dialogs/select_popup.h"
#include "pages/machine_reset.h"
#include "pages/start_requests.h"
#include "platform/firmware.h"
#include "strings/dialogs.h"
#include "strings/secure_erase.h"

namespace {

constexpr uint32_t DEFAULT_ESTIMATE_SECONDS = 480;
constexpr uint64_t ONE_SECOND = 10'000'000;
constexpr uint32_t COMPLETE = 100;

struct EraseJob {
  EraseDevice* device;
  uint8_t format;
  void (*onFailure)();
};

// The drive says nothing while it works, so the bar follows the clock. The box is open while this lives.
class EraseProgress {
 public:
  explicit EraseProgress(uint32_t estimate) : estimate_(estimate != 0 ? estimate : DEFAULT_ESTIMATE_SECONDS) {
    Show(PROGRESS_BOX_OPEN, 0);
    CreateTimerEvent(&timer_, EraseProgressTick, this, TimerPeriodic, ONE_SECOND);
  }
  EraseProgress(const EraseProgress&) = delete;
  EraseProgress& operator=(const EraseProgress&) = delete;
  ~EraseProgress() {
    CloseTimerEvent(&timer_);
    Show(PROGRESS_BOX_UPDATE, COMPLETE);
    Show(PROGRESS_BOX_CLOSE, COMPLETE);
  }

 private:
  static void EFIAPI EraseProgressTick(EFI_EVENT /*event*/, void* context) {
    auto& self = *static_cast<EraseProgress*>(context);
    self.elapsed_ = std::min(self.elapsed_ + 1, self.estimate_);
    self.Show(PROGRESS_BOX_UPDATE, self.elapsed_ * COMPLETE / self.estimate_);
  }

  void Show(uint8_t action, uint32_t percent) {
    GuiProgressBoxEntry(action, title_.c_str(), u"", nullptr, percent, &box_, nullptr);
  }

  const std::u16string title_ = GetHiiString(STR_SECURE_ERASE);
  const uint32_t estimate_;
  uint32_t elapsed_ = 0;
  void* box_ = nullptr;
  EFI_EVENT timer_ = nullptr;
};

// Only losing its power thaws a drive. The variable tells the platform not to freeze it again.
void ResetToThaw() {
  constexpr uint8_t RESUME = 1;
  if (IsError(WriteNvram(u"SecureErase", SecureEraseGuid, VARIABLE_NV_BS_RT, BytesOf(RESUME)))) {
    MessageBoxIds(STR_ERROR, STR_SAVE_FAILED);
  } else {
    FullReset();
  }
}

void ShowEraseResult(EraseResult result) {
  switch (result) {
    case EraseResult::Erased:
      RunMessageBox(u"", GetHiiString(STR_ERASE_DONE));
      return RuntimeServices()->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    case EraseResult::Frozen: return ConfirmAction(STR_SECURE_ERASE, STR_ERASE_FROZEN, ResetToThaw);
    case EraseResult::NotSupported: return ShowConfirmDialog(STR_SECURE_ERASE, STR_ERASE_NOT_SUPPORTED);
    default: return ShowConfirmDialog(STR_SECURE_ERASE, STR_ERASE_STOPPED);
  }
}

EraseResult EraseWithProgress(const EraseJob& job) {
  const EraseProgress progress(job.device->eraseSeconds);
  return job.device->SecureEraseDevice(job.format);
}

void RunSecureErase(const EraseJob& job) {
  const EraseResult result = EraseWithProgress(job);
  DebugPrint("secure erase: result %d\n", static_cast<int>(result));
  if (result != EraseResult::Erased) job.onFailure();
  ShowEraseResult(result);
}

// The question covers the list, so its title says which drive is meant. Two Enters in a row must not erase it.
void AskAbout(const EraseDevice& device, uint16_t textId, std::function<void()> onOk) {
  const std::u16string title = GetHiiString(STR_SECURE_ERASE) + u": " + device.portName + u", " + device.model;
  ConfirmAction(title, GetHiiString(textId), std::move(onOk));
}

void ConfirmEraseStep(const EraseJob& job) {
  if (job.device->state == DriveState::Frozen) return ShowEraseResult(EraseResult::Frozen);
  AskAbout(*job.device, STR_ERASE_LAST_QUESTION, [job] { RunSecureErase(job); });
}

// Leaving the popup without a choice means the first format. Two more questions follow.
uint8_t ChooseLbaFormat(const EraseDevice& device) {
  if (device.sectorSizeLogs.empty()) return 0;
  std::vector<std::u16string> rows;
  for (const uint8_t sizeLog : device.sectorSizeLogs) rows.push_back(LbaFormatText(sizeLog));
  return RunSelectPopup(GetHiiString(STR_LBA_FORMAT_TITLE), GetHiiString(STR_LBA_FORMAT_HELP), std::move(rows))
      .value_or(0);
}

}  // namespace

void OnEraseDeviceSelected(EraseDevice& device, void (*onFailure)()) {
  if (device.state == DriveState::NotSupported) return ShowEraseResult(EraseResult::NotSupported);
  const EraseJob job = {&device, ChooseLbaFormat(device), onFailure};
  AskAbout(device, device.state == DriveState::Ready ? STR_ERASE_QUESTION : STR_ERASE_WARNING,
           [job] { ConfirmEraseStep(job); });
}

std::u16string LbaFormatText(uint8_t sectorSizeLog) {
  constexpr const char16_t* UNITS[] = {u"B", u"KB", u"MB", u"GB"};
  constexpr uint8_t FOUR_KB = 12;
  uint64_t size = uint64_t{1} << sectorSizeLog;
  size_t unit = 0;
  for (; size > 1000 && unit + 1 < std::size(UNITS); ++unit) size /= 1000;
  if (sectorSizeLog == FOUR_KB) return Format(GetHiiString(STR_LBA_FORMAT_NO_RAID), size);
  return Format(u"%d %s", size, UNITS[unit]);
}
