#include "board/console/usb_tablet.h"

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/uefi/usb_io.h"

namespace board {
namespace {

constexpr uint8_t HID_CLASS = 3;
// Keyboards and mice have the boot subclass.
constexpr uint8_t NO_SUBCLASS = 0;
constexpr UINTN POLL_MILLISECONDS = 8;

}  // namespace

void UsbTablet::Connect() {
  for (const EFI_HANDLE handle : LocateHandles(EFI_USB_IO_PROTOCOL::GUID)) {
    auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
    EFI_USB_INTERFACE_DESCRIPTOR interface;
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint;
    if (IsError(usb->UsbGetInterfaceDescriptor(usb, &interface))) continue;
    if (interface.InterfaceClass != HID_CLASS || interface.InterfaceSubClass != NO_SUBCLASS) continue;
    if (IsError(usb->UsbGetEndpointDescriptor(usb, 0, &endpoint))) continue;
    usb->UsbAsyncInterruptTransfer(usb, endpoint.EndpointAddress, true, POLL_MILLISECONDS, endpoint.MaxPacketSize,
                                   OnTransfer, this);
  }
}

std::optional<TabletReport> UsbTablet::TakeReport() {
  if (!HasReport()) return std::nullopt;
  const ScopedTpl lock(TPL_NOTIFY);
  const TabletReport report = queue_[first_].report;
  first_ = (first_ + 1) % queue_.size();
  --count_;
  return report;
}

EFI_STATUS EFIAPI UsbTablet::OnTransfer(void* data, UINTN size, void* context, uint32_t result) {
  ByteReader reader(ByteSpan(static_cast<const uint8_t*>(data), size));
  TabletReport report{reader.Read<uint8_t>(), reader.Read<uint16_t>(), reader.Read<uint16_t>()};
  int notches = reader.Read<int8_t>();
  if (result != 0 || reader.Failed()) return EFI_DEVICE_ERROR;

  // Each notch is followed by a report without one, or the reader would take the next notch for no change.
  auto& tablet = *static_cast<UsbTablet*>(context);
  while (notches != 0) {
    TabletReport notch = report;
    notch.wheel = static_cast<int8_t>(std::clamp(notches, -1, 1));
    notches -= notch.wheel;
    tablet.Enqueue(notch);
    if (notches != 0) tablet.Enqueue(report);
  }
  tablet.Enqueue(report);
  return EFI_SUCCESS;
}

// Of a run of movements only the last is kept. In a full queue the newest report gives way too, so that the buttons
// always end up as they really are.
void UsbTablet::Enqueue(TabletReport report) {
  const bool onlyMoves = report.buttons == latest_.buttons && report.wheel == 0 && latest_.wheel == 0;
  const auto last = [this]() -> Entry& { return queue_[(first_ + count_ - 1) % queue_.size()]; };
  if (count_ == 0 || (count_ < queue_.size() && !(onlyMoves && last().onlyMoves))) ++count_;
  last() = {report, onlyMoves};
  latest_ = report;
}

}  // namespace board
