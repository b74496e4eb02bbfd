#include "update/net/pppoe_client.h"

#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/uefi/pppoe_data.h"
#include "platform/uefi/setup_services.h"
#include "update/net/pppoe_link.h"

// The link runs in notifications at TPL_CALLBACK, so whoever else touches it raises to that level first.
class PPPOEService {
 public:
  ~PPPOEService() { Stop(); }

  EFI_STATUS Init(EFI_HANDLE controller, const PppoeConfig& config);
  EFI_STATUS Discovery();
  EFI_STATUS Session(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& dnsServer);
  void Stop();

 private:
  static void EFIAPI PppoeTimerNotify(EFI_EVENT event, void* context);
  void OnFrame(ByteSpan frame);
  // Closes the link in good order, and waits a little for the peer to agree.
  void CloseLink();
  // Does `start`, then waits for `reached`. False when the link fails or the peer takes too long.
  bool RunPhase(const std::function<void()>& start, const std::function<bool()>& reached);
  EFI_STATUS LogIn();
  EFI_STATUS Init_MnpConfig();

  // Discovery frames, a PADT among them, come on the first for as long as the session lasts.
  MnpChannel channel_;
  MnpChannel sessionChannel_;
  EFI_HANDLE controller_ = nullptr;
  ServiceChild<EFI_IP4_PROTOCOL> ip_;
  EFI_EVENT timer_ = nullptr;
  std::optional<PppoeLink> link_;
};

namespace {

constexpr uint64_t TICK_PERIOD = 500 * TIMER_UNITS_PER_MS;
// Peers resend every three seconds, so this leaves them several tries.
constexpr unsigned PHASE_SECONDS = 10;
// A peer answers a Terminate-Request at once; one that does not is not waited for long.
constexpr unsigned TERMINATE_ACK_SECONDS = 1;
constexpr uint16_t DELAY_PORT = 0xEB;
constexpr int DELAY_READS = 10;

std::unique_ptr<PPPOEService> serviceInUse;

bool IsInUse(const PPPOEService* service) { return service && service == serviceInUse.get(); }

EFI_STATUS Fail(const char* message, EFI_STATUS status) {
  DebugPrint("%a\n", message);
  return status;
}

}  // namespace

EFI_STATUS PPPOEService::Init(EFI_HANDLE controller, const PppoeConfig& config) {
  controller_ = controller;
  EFI_STATUS status = channel_.Open(controller, ETHER_TYPE_DISCOVERY);
  if (!IsError(status)) status = LogFailure("Open Ip Protocol Fail= %r\n", ip_.Open(controller));
  if (IsError(status)) return status;
  // A session is only for the time in which setup runs.
  if (!LocateProtocol<SetupServicesProtocol>()) return EFI_NOT_FOUND;

  DebugPrint("PPPoE account: %a\n", AsciiFromBytes(BytesOf(config.Login_Name)));
  link_.emplace(channel_.OwnMac(), config,
                [this](std::vector<uint8_t> frame) { channel_.PPPOE_Send_Frame(std::move(frame)); });
  return CreateTimerEvent(&timer_, PppoeTimerNotify, this, TimerPeriodic, TICK_PERIOD);
}

void EFIAPI PPPOEService::PppoeTimerNotify(EFI_EVENT, void* context) {
  static_cast<PPPOEService*>(context)->link_->Tick();
}

void PPPOEService::OnFrame(ByteSpan frame) {
  const PPPOEState before = link_->State();
  link_->Receive_PPPOE_Frame(frame);
  const PPPOEState after = link_->State();
  if (before != PPPOEState::SESSION && after == PPPOEState::SESSION) {
    EFI_STATUS status = sessionChannel_.Open(controller_, ETHER_TYPE_SESSION);
    if (!IsError(status)) status = sessionChannel_.StartReceiving([this](ByteSpan next) { OnFrame(next); });
    LogFailure("Mnp Configuration Data Fail = %r\n", status);
  }
  if (before == PPPOEState::SESSION && after == PPPOEState::TERMINATED) {
    DebugPrint("PPPoE session ended by the concentrator\n");
    if (auto* data = LocateProtocol<KoltPppoeData>()) data->sessionUp = false;
    ReportLinkLost();
  }
}

bool PPPOEService::RunPhase(const std::function<void()>& start, const std::function<bool()>& reached) {
  {
    const ScopedTpl tpl(TPL_CALLBACK);
    start();
  }
  bool succeeded = false;
  const auto ended = [&] {
    const ScopedTpl tpl(TPL_CALLBACK);
    if (link_->Failure() != PppoeFailure::NONE) return true;
    return succeeded = reached();
  };
  const auto pause = [&] {
    channel_.Poll();
    for (int i = 0; i < DELAY_READS; ++i) IoRead8(DELAY_PORT);
  };
  PollUntil(ended, pause, PHASE_SECONDS);
  return succeeded;
}

EFI_STATUS PPPOEService::Discovery() {
  if (!link_) return EFI_NOT_READY;
  const EFI_STATUS status = channel_.StartReceiving([this](ByteSpan frame) { OnFrame(frame); });
  if (IsError(status)) return status;
  const bool found = RunPhase([&] { link_->StartDiscovery(); }, [&] { return link_->State() == PPPOEState::SESSION; });
  return found ? EFI_SUCCESS : Fail("Discovery fail", EFI_UNSUPPORTED);
}

EFI_STATUS PPPOEService::LogIn() {
  PppLink& ppp = link_->Ppp();
  const bool usesPap = ppp.lcp.Authentication() == PppProtocol::PAP;
  // CHAP begins with the peer's challenge.
  const auto start = [&] {
    if (usesPap) ppp.PAP_Send_Authentication();
  };
  if (RunPhase(start, [&] { return ppp.LoginAccepted() || ppp.LoginRefused(); }) && !ppp.LoginRefused()) {
    return EFI_SUCCESS;
  }
  return Fail(usesPap ? "PAP_FAIL" : "CHAP_FAIL", EFI_INVALID_PARAMETER);
}

EFI_STATUS PPPOEService::Session(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& dnsServer) {
  if (!link_ || link_->State() != PPPOEState::SESSION) return EFI_NOT_READY;
  LCPService& lcp = link_->Ppp().lcp;
  IPCPService& ipcp = link_->Ppp().ipcp;
  if (!RunPhase([&] { lcp.LCP_Send_Config_Req(); }, [&] { return lcp.state == PppState::OPENED; })) {
    return Fail("LCP_FAIL", EFI_UNSUPPORTED);
  }
  if (const EFI_STATUS status = LogIn(); IsError(status)) return status;
  // After a login the peer's request shows that it is ready for ours, which nothing would resend.
  const auto peerIsReady = [&] {
    return !lcp.Authentication() || ipcp.state == PppState::ACK_SENT || ipcp.state == PppState::OPENED;
  };
  if (!RunPhase([] {}, peerIsReady) ||
      !RunPhase([&] { ipcp.NCP_IP_Send_Config_Req(); }, [&] { return ipcp.state == PppState::OPENED; })) {
    return Fail("IPCP_FAIL", EFI_UNSUPPORTED);
  }
  const ScopedTpl tpl(TPL_CALLBACK);
  address = ipcp.Address();
  dnsServer = ipcp.PrimaryDns();
  DebugPrint("!!PPP Connect IpConfig!!\n");
  return Init_MnpConfig();
}

EFI_STATUS PPPOEService::Init_MnpConfig() {
  auto* data = LocateProtocol<KoltPppoeData>();
  if (!data) {
    static KoltPppoeData block;
    data = &block;
    EFI_HANDLE image = ImageHandle();
    if (const EFI_STATUS status = InstallProtocol(image, data); IsError(status)) return status;
  }
  *data = {
      .sessionUp = true,
      .ownMac = link_->OwnMac(),
      .concentratorMac = link_->ConcentratorMac(),
      .etherType = ETHER_TYPE_SESSION,
      .versionAndType = PPPOE_VERSION_AND_TYPE,
      .sessionId = {static_cast<uint8_t>(link_->SessionId() >> 8), static_cast<uint8_t>(link_->SessionId())},
      .pppProtocol = static_cast<uint16_t>(PppProtocol::IP),
  };
  return EFI_SUCCESS;
}

void PPPOEService::CloseLink() {
  {
    const ScopedTpl tpl(TPL_CALLBACK);
    if (!link_ || !link_->CloseLink()) return;
  }
  const auto closed = [&] {
    const ScopedTpl tpl(TPL_CALLBACK);
    return link_->IsLinkClosed();
  };
  PollUntil(
      closed, [&] { sessionChannel_.Poll(); }, TERMINATE_ACK_SECONDS);
}

void PPPOEService::Stop() {
  if (CurrentTpl() < TPL_CALLBACK) CloseLink();
  const ScopedTpl tpl(TPL_CALLBACK);
  if (auto* data = LocateProtocol<KoltPppoeData>()) data->sessionUp = false;
  CloseTimerEvent(&timer_);
  if (link_) link_->PPPOETerminate();
  sessionChannel_.Close();
  channel_.Close();
  ip_.Close();
  link_.reset();
}

EFI_STATUS EFIAPI PPPOEInit(KoltPppoeProtocol*, EFI_HANDLE controller, PPPOEService** service,
                            const PppoeConfig* config) {
  if (!controller) return EFI_ABORTED;
  serviceInUse = std::make_unique<PPPOEService>();
  *service = serviceInUse.get();
  const EFI_STATUS status = serviceInUse->Init(controller, *config);
  if (IsError(status)) serviceInUse->Stop();
  return status;
}

EFI_STATUS EFIAPI PppoeDiscovery(KoltPppoeProtocol*, PPPOEService* service) {
  return IsInUse(service) ? service->Discovery() : EFI_NOT_READY;
}

EFI_STATUS EFIAPI PppoeSession(KoltPppoeProtocol*, PPPOEService* service, EFI_IPv4_ADDRESS* address,
                               EFI_IPv4_ADDRESS* dnsServer) {
  return IsInUse(service) ? service->Session(*address, *dnsServer) : EFI_NOT_READY;
}

EFI_STATUS EFIAPI PPPOE_Stop(KoltPppoeProtocol*, PPPOEService* service) {
  if (IsInUse(service)) service->Stop();
  return EFI_SUCCESS;
}
