// A USB tablet like the emulator's.
#include <algorithm>

#include "platform/uefi/usb_io.h"
#include "sandbox/devices/devices.h"
#include "sandbox/firmware/events.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

constexpr int AXIS_RANGE = 0x8000;
constexpr uint8_t CLASS_HID = 3, ENDPOINT_IN_1 = 0x81, INTERRUPT_TRANSFER = 3;

struct [[gnu::packed]] Report {
  uint8_t buttons;
  uint16_t x, y;
  int8_t wheel;
};

EFI_USB_IO_PROTOCOL protocol;
TabletState state;
EFI_ASYNC_USB_TRANSFER_CALLBACK listener;
void* listenerContext;

EFI_STATUS Listen(uint8_t endpoint, BOOLEAN start, size_t, size_t, EFI_ASYNC_USB_TRANSFER_CALLBACK callback,
                  void* context) {
  if (endpoint != ENDPOINT_IN_1) return EFI_INVALID_PARAMETER;
  listener = start ? callback : nullptr;
  listenerContext = context;
  return EFI_SUCCESS;
}

EFI_STATUS GetDevice(EFI_USB_DEVICE_DESCRIPTOR* descriptor) {
  *descriptor = {.Length = sizeof *descriptor, .DescriptorType = 1, .IdVendor = 0x0627, .IdProduct = 1};
  return EFI_SUCCESS;
}

EFI_STATUS GetInterface(EFI_USB_INTERFACE_DESCRIPTOR* descriptor) {
  *descriptor = {.Length = sizeof *descriptor, .DescriptorType = 4, .NumEndpoints = 1, .InterfaceClass = CLASS_HID};
  return EFI_SUCCESS;
}

EFI_STATUS GetEndpoint(uint8_t index, EFI_USB_ENDPOINT_DESCRIPTOR* descriptor) {
  if (index != 0) return EFI_NOT_FOUND;
  *descriptor = {sizeof *descriptor, 5, ENDPOINT_IN_1, INTERRUPT_TRANSFER, 8, 4};
  return EFI_SUCCESS;
}

// The middle of the pixel.
uint16_t ToAxis(int pixel, int size) {
  return static_cast<uint16_t>(
      std::clamp((pixel * AXIS_RANGE + AXIS_RANGE / 2) / std::max(size, 1), 0, AXIS_RANGE - 1));
}

}  // namespace

void InitTablet() {
  state = {};
  listener = nullptr;
}

void ConnectTablet() {
  BindWithoutSelf<Listen>(protocol.UsbAsyncInterruptTransfer);
  BindWithoutSelf<GetDevice>(protocol.UsbGetDeviceDescriptor);
  BindWithoutSelf<GetInterface>(protocol.UsbGetInterfaceDescriptor);
  BindWithoutSelf<GetEndpoint>(protocol.UsbGetEndpointDescriptor);
  BindStatus<EFI_NOT_FOUND>(protocol.UsbGetStringDescriptor);
  BindStatus<EFI_NOT_FOUND>(protocol.UsbGetSupportedLanguages);
  Install(nullptr, protocol.GUID, &protocol);
}

TabletState& Tablet() { return state; }

void SendTabletReport(int wheel) {
  const Resolution size = Screen().Size();
  Report report = {state.buttons, ToAxis(state.x, size.width), ToAxis(state.y, size.height),
                   static_cast<int8_t>(wheel)};
  const NotificationLock lock;
  if (listener) CallOut(listener, &report, sizeof report, listenerContext, 0u);
}

}  // namespace sandbox
