#include "update/net/net_support.h"

#include <utility>

#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/uefi/rng.h"

namespace {

constexpr uint64_t CANCEL_CHECK_PERIOD = 100 * TIMER_UNITS_PER_MS;

CancellableNetWaits* innermostWaits = nullptr;
volatile bool linkLost = false;

std::optional<uint64_t> PlatformRandom() {
  auto* rng = LocateProtocol<EFI_RNG_PROTOCOL>();
  uint64_t value = 0;
  if (!rng || IsError(rng->GetRNG(rng, nullptr, sizeof(value), reinterpret_cast<uint8_t*>(&value)))) {
    return std::nullopt;
  }
  return value;
}

uint64_t TimeOfDay() {
  EFI_TIME time = {};
  RuntimeServices()->GetTime(&time, nullptr);
  return uint64_t{time.Year} << 40 ^ uint64_t { time.Month } << 32 ^ uint64_t { time.Day } << 24 ^ time.Hour << 16 ^
         time.Minute << 8 ^ time.Second ^ uint64_t { time.Nanosecond } << 20;
}

// A finaliser that spreads every input bit over the whole word, so that the counter's fast-moving low bits reach the
// low half that the ids take.
uint64_t Mix(uint64_t value) {
  value ^= value >> 33;
  value *= 0xFF51AFD7ED558CCDull;
  value ^= value >> 33;
  value *= 0xC4CEB9FE1A85EC53ull;
  return value ^ value >> 33;
}

}  // namespace

uint32_t NetRandom32() {
  // Successive draws must differ even when the counter and the clock are coarse.
  static uint64_t pool = 0;
  pool = Mix(pool ^ ReadTimeStampCounter());
  pool = Mix(pool ^ TimeOfDay());
  for (const auto source : {PlatformRandom, ReadProcessorRandom}) {
    if (const auto value = source()) pool = Mix(pool ^ *value);
  }
  return static_cast<uint32_t>(pool ^ pool >> 32);
}

CancellableNetWaits::CancellableNetWaits(std::function<bool()> cancelled)
    : cancelled_(std::move(cancelled)), outer_(std::exchange(innermostWaits, this)) {
  CreateTimerEvent(&tick_, SetFlagNotify, const_cast<bool*>(&checkDue_), TimerPeriodic, CANCEL_CHECK_PERIOD);
}

CancellableNetWaits::~CancellableNetWaits() {
  CloseTimerEvent(&tick_);
  innermostWaits = outer_;
}

bool NetWaitCancelled() {
  CancellableNetWaits* waits = innermostWaits;
  if (!waits) return false;
  // Without a timer, every time.
  if (waits->wasCancelled_ || (!waits->checkDue_ && waits->tick_)) return waits->wasCancelled_;
  waits->checkDue_ = false;
  return waits->wasCancelled_ = waits->cancelled_();
}

std::u16string Ipv4ToText(EFI_IPv4_ADDRESS address) {
  return Format(u"%d.%d.%d.%d", address.Addr[0], address.Addr[1], address.Addr[2], address.Addr[3]);
}

EFI_STATUS ServiceChildBase::Open(EFI_HANDLE controller, const EFI_GUID& binding, const EFI_GUID& protocol) {
  Close();
  binding_ = HandleProtocol<EFI_SERVICE_BINDING_PROTOCOL>(controller, binding);
  if (!binding_) return EFI_UNSUPPORTED;
  EFI_HANDLE child = nullptr;
  if (const EFI_STATUS status = binding_->CreateChild(binding_, &child); IsError(status)) return status;
  if (!child) return EFI_LOAD_ERROR;

  void* interface = nullptr;
  const EFI_STATUS status =
      BootServices()->OpenProtocol(child, &protocol, &interface, ImageHandle(), child, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (IsError(status) || !interface) {
    binding_->DestroyChild(binding_, child);
    return IsError(status) ? status : EFI_LOAD_ERROR;
  }
  interface_ = interface;
  child_ = child;
  protocol_ = protocol;
  return EFI_SUCCESS;
}

EFI_STATUS ServiceChildBase::Close() {
  if (!std::exchange(interface_, nullptr)) return EFI_SUCCESS;
  const EFI_STATUS closed = BootServices()->CloseProtocol(child_, &protocol_, ImageHandle(), child_);
  const EFI_STATUS destroyed = binding_->DestroyChild(binding_, child_);
  return LogFailure("Close Network Instance Fail = %r\n", IsError(closed) ? closed : destroyed);
}

EFI_STATUS FlagEvent::Create() {
  CloseTimerEvent(&event_);
  return BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SetFlagNotify, const_cast<bool*>(&set_), &event_);
}

EFI_STATUS FlagEvent::SetAfter(unsigned seconds) {
  CloseTimerEvent(&event_);
  set_ = false;
  return CreateTimerEvent(&event_, SetFlagNotify, const_cast<bool*>(&set_), TimerRelative,
                          seconds * TIMER_UNITS_PER_SECOND);
}

void ReportLinkLost() { linkLost = true; }

void ClearLinkLost() { linkLost = false; }

EFI_STATUS PollUntil(const std::function<bool()>& done, const std::function<void()>& poll, unsigned seconds) {
  if (done()) return EFI_SUCCESS;
  FlagEvent limit;
  if (const EFI_STATUS status = limit.SetAfter(seconds); IsError(status)) return status;
  while (!done()) {
    if (limit.IsSet()) return EFI_TIMEOUT;
    if (NetWaitCancelled()) return EFI_ABORTED;
    if (linkLost) return EFI_NO_MEDIA;
    poll();
  }
  return EFI_SUCCESS;
}

EFI_STATUS LogFailure(std::string_view format, EFI_STATUS status) {
  if (IsError(status)) DebugPrint(format, status);
  return status;
}
