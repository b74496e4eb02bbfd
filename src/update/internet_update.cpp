#include "update/internet_update.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "pages/dialogs/message_box.h"
#include "pages/run_state.h"
#include "pictures/update.h"
#include "platform/build_settings.h"
#include "strings/update.h"
#include "update/download_progress.h"
#include "update/flash_page.h"
#include "update/flashing.h"
#include "update/link_dialogs.h"
#include "update/net/net_support.h"
#include "update/network_stack.h"
#include "update/update_dialogs.h"

namespace {

// Of a file name, which the server chooses.
constexpr size_t MAX_SHOWN_NAME = 100;

struct InternetState {
  LinkSettings settings;
  UpdateLink link;
};

struct NetMessage {
  const char* logText;
  uint16_t titleId;
  uint16_t textId;
};

constexpr NetMessage NOT_CONNECTED = {"not connected", STR_NET_FAILED, STR_NET_FAILED_ADVICE};
constexpr NetMessage NO_INDEX = {"no index", STR_NET_NO_FILE, STR_NET_NO_FILE_ADVICE};
constexpr NetMessage NO_DOWNLOAD = {"no download", STR_NET_NO_FILE, STR_NET_NO_FILE_ADVICE};
constexpr NetMessage UP_TO_DATE = {"up to date", STR_NET_SMILE, STR_NET_UP_TO_DATE};

UpdateLink& Link() { return RunState<InternetState>().link; }

void ShowNetMessage(const NetMessage& message) {
  DebugPrint("Update: %a\n", message.logText);
  Dialog dialog(GetHiiString(message.titleId), GetHiiString(message.textId));
  MenuNode& ok = dialog.AddButton(STR_FLASH_OK, GoBackToPreviousPage);
  ShowUpdateDialog(dialog, &ok);
}

// Esc ends every wait on the network; a link that is up stays up.
class CancellableWait {
 public:
  CancellableWait() : waits_([this] { return escape_.Pressed(); }) {}
  bool WasCancelled() const { return waits_.WasCancelled(); }

 private:
  EscapeWatch escape_;
  CancellableNetWaits waits_;
};

void LeaveCancelled() {
  DebugPrint("Update: cancelled\n");
  GoBackToPreviousPage();
}

void ShowNetError(const NetMessage& message) {
  Link().ShutDown();
  CurrentFlashPage().ShowOnline(false);
  ShowNetMessage(message);
}

EFI_STATUS DownloadWithProgress(const IndexEntry& entry, ByteSpan& image) {
  ShowWaitDialog(STR_NET_NOTE, STR_NET_WAIT);
  GoBackToPreviousPage();
  const DownloadProgressBox box(Link());
  return Link().Download(entry, image);
}

void DownloadAndFlash(const IndexEntry& entry) {
  ByteSpan image;
  const CancellableWait wait;
  const EFI_STATUS status = DownloadWithProgress(entry, image);
  if (wait.WasCancelled()) {
    LeaveCancelled();
  } else if (status == EFI_SECURITY_VIOLATION) {
    DebugPrint("Update: not signed by us\n");
    MessageBoxIds(STR_FLASH_BOX_TITLE, STR_FLASH_NOT_FIRMWARE);
  } else if (IsError(status)) {
    ShowNetError(NO_DOWNLOAD);
  } else {
    ConfirmAndFlash(image, ImageSource::Download);
  }
}

void OfferDownload(const IndexEntry& entry) {
  DebugPrint("Update: version %ld offered\n", entry.Version);
  const std::u16string text = Format(u"%s\n%s\n\n%s", GetHiiString(STR_NET_LATEST),
                                     entry.Name.substr(0, MAX_SHOWN_NAME), GetHiiString(STR_NET_QUESTION));
  Dialog dialog(GetHiiString(STR_NET_NOTE), text);
  MenuNode& ok = dialog.AddButton(STR_FLASH_OK, [entry] { DownloadAndFlash(entry); });
  dialog.AddButton(STR_FLASH_CANCEL, GoBackToPreviousPage);
  ShowUpdateDialog(dialog, &ok);
}

uint64_t RunningVersion() {
  return WideStrToInt(Format(u"%s%s", FIRMWARE_VERSION_MAJOR, FIRMWARE_VERSION_MINOR).c_str());
}

// What was pressed during the wait goes to the waiting card, and does not answer the next dialog unseen.
void EndWait() { RepaintOnce(); }

void FetchUpdateIndex(const CancellableWait& wait) {
  const IndexEntry* newest = Link().FetchIndex();
  EndWait();
  if (wait.WasCancelled()) return LeaveCancelled();
  if (!newest) return ShowNetError(NO_INDEX);
  CurrentFlashPage().ShowOnline(true);
  newest->Version > RunningVersion() ? OfferDownload(*newest) : ShowNetMessage(UP_TO_DATE);
}

template <ConnectionType TYPE>
void Connect() {
  ShowWaitDialog(STR_NET_TITLE, STR_NET_CONNECTING);
  const CancellableWait wait;
  if (!IsError(Link().ConnectUpdateServer(TYPE, RunState<InternetState>().settings))) return FetchUpdateIndex(wait);
  EndWait();
  wait.WasCancelled() ? LeaveCancelled() : ShowNetError(NOT_CONNECTED);
}

void AskConnectionType();

void AskPppoeLogin() {
  ShowPppoeDialog(RunState<InternetState>().settings, Connect<ConnectionType::Pppoe>, AskConnectionType);
}

void AskFixedAddresses() {
  ShowFixedIpDialog(RunState<InternetState>().settings, Connect<ConnectionType::FixedIp>, AskConnectionType);
}

constexpr Choice CONNECTION_TYPES[] = {
    {STR_NET_DHCP, PICTURE_UPDATE_DHCP, Connect<ConnectionType::Dhcp>},
    {STR_NET_PPPOE, PICTURE_UPDATE_PPPOE, AskPppoeLogin},
    {STR_NET_FIXED, PICTURE_UPDATE_FIXED_IP, AskFixedAddresses},
};

void AskConnectionType() { ShowChoiceDialog(STR_NET_TITLE, STR_NET_PROMPT, CONNECTION_TYPES, Cancellable::Yes); }

}  // namespace

void EnterInternetUpdate() {
  if (!EnsureNetworkStack()) return;
  if (IsOnline()) {
    ShowWaitDialog(STR_NET_TITLE, STR_NET_CONNECTING);
    const CancellableWait wait;
    return FetchUpdateIndex(wait);
  }
  LinkSettings& settings = RunState<InternetState>().settings;
  settings.account.clear();
  ZeroAndFreeString(settings.password);
  AskConnectionType();
}

bool IsOnline() { return Link().IsConnected(); }
