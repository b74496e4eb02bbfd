#include "update/download_progress.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/events.h"
#include "platform/firmware.h"
#include "strings/update.h"

namespace {

constexpr uint64_t TIMER_PERIOD = 1'000'000;  // 0.1 s

}  // namespace

DownloadProgressBox::DownloadProgressBox(const UpdateLink& link)
    : link_(link),
      services_(LocateProtocol<PostServicesProtocol>()),
      title_(GetHiiString(STR_NET_PROGRESS_TITLE)),
      message_(GetHiiString(STR_NET_PROGRESS)) {
  Show(PROGRESS_BOX_OPEN);
  CreateTimerEvent(&timer_, OnDownloadProgressTimer, this, TimerRelative, TIMER_PERIOD);
}

DownloadProgressBox::~DownloadProgressBox() {
  // First, or a last tick would bring the box back.
  CloseTimerEvent(&timer_);
  Show(PROGRESS_BOX_CLOSE);
}

void EFIAPI DownloadProgressBox::OnDownloadProgressTimer(EFI_EVENT event, void* context) {
  auto& self = *static_cast<DownloadProgressBox*>(context);
  self.percent_ = self.link_.DownloadPercent().value_or(self.percent_);
  self.Show(PROGRESS_BOX_UPDATE);
  // Counted from here: with a periodic timer, a screen that is slow to paint would leave the download no time.
  BootServices()->SetTimer(event, TimerRelative, TIMER_PERIOD);
}

void DownloadProgressBox::Show(uint8_t action) {
  if (services_) services_->ShowProgressBox(action, title_.c_str(), message_.c_str(), nullptr, percent_, &box_, &key_);
}
