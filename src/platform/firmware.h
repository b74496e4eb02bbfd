// The running image's way to the firmware: the service tables, and typed access to the protocol database.
#pragma once

#include <vector>

#include "platform/uefi/system_table.h"

// Called first of all by an image's entry point.
void SetFirmwareTables(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);

EFI_HANDLE ImageHandle();
EFI_SYSTEM_TABLE* SystemTable();
inline EFI_BOOT_SERVICES* BootServices() { return SystemTable()->BootServices; }
inline EFI_RUNTIME_SERVICES* RuntimeServices() { return SystemTable()->RuntimeServices; }

// The first instance of a protocol, or null.
template <typename Protocol>
Protocol* LocateProtocol(const EFI_GUID& guid = Protocol::GUID) {
  void* interface = nullptr;
  return IsError(BootServices()->LocateProtocol(&guid, nullptr, &interface)) ? nullptr
                                                                             : static_cast<Protocol*>(interface);
}

// A handle's instance of a protocol, or null.
template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::GUID) {
  void* interface = nullptr;
  return IsError(BootServices()->HandleProtocol(handle, &guid, &interface)) ? nullptr
                                                                            : static_cast<Protocol*>(interface);
}

// A null handle is replaced by a new one.
template <typename Protocol>
EFI_STATUS InstallProtocol(EFI_HANDLE& handle, Protocol* interface, const EFI_GUID& guid = Protocol::GUID) {
  return BootServices()->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface);
}

template <typename Protocol>
EFI_STATUS UninstallProtocol(EFI_HANDLE handle, Protocol* interface, const EFI_GUID& guid = Protocol::GUID) {
  return BootServices()->UninstallProtocolInterface(handle, &guid, interface);
}

// The handles that carry a protocol, in the firmware's order.
std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol);
std::vector<EFI_HANDLE> LocateAllHandles();

// Moves to any level, up or down, and returns the one that was in force. Going down runs the pending notifications.
inline EFI_TPL SwitchTpl(EFI_TPL level) {
  const EFI_TPL previous = BootServices()->RaiseTPL(TPL_HIGH_LEVEL);
  BootServices()->RestoreTPL(level);
  return previous;
}

// The level in force.
inline EFI_TPL CurrentTpl() {
  const EFI_TPL current = BootServices()->RaiseTPL(TPL_HIGH_LEVEL);
  BootServices()->RestoreTPL(current);
  return current;
}

// Holds notifications at or below a level off for the length of a scope.
class ScopedTpl {
 public:
  explicit ScopedTpl(EFI_TPL tpl) : previous_(BootServices()->RaiseTPL(tpl)) {}
  ~ScopedTpl() { BootServices()->RestoreTPL(previous_); }
  ScopedTpl(const ScopedTpl&) = delete;
  ScopedTpl& operator=(const ScopedTpl&) = delete;

 private:
  EFI_TPL previous_;
};
