#include "engine/hii/hii_protocols.h"

#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/uefi/device_path.h"

namespace {

HiiProtocols hii;

}  // namespace

const HiiProtocols& Hii() { return hii; }

EFI_STATUS LocateHiiProtocols() {
  hii.font = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  hii.database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  hii.string = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  if (!hii.configRouting) hii.configRouting = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  return hii.font && hii.database && hii.string && hii.configRouting ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS GetHiiDriverHandle(EFI_HII_HANDLE handle, EFI_HANDLE& driver) {
  if (!hii.database && IsError(LocateHiiProtocols())) return EFI_NOT_FOUND;
  return hii.database->GetPackageListHandle(hii.database, handle, &driver);
}

EFI_STATUS LocateConfigAccess(EFI_HII_HANDLE handle, EFI_HII_CONFIG_ACCESS_PROTOCOL*& access) {
  EFI_HANDLE driver = nullptr;
  if (const EFI_STATUS status = GetHiiDriverHandle(handle, driver); IsError(status)) return status;
  access = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver);
  return access ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation() {
  auto* collation = LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>();
  return collation ? collation
                   : LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>(EFI_UNICODE_COLLATION_PROTOCOL::VERSION_1_GUID);
}

std::optional<std::u16string> GetHiiHandleDevicePathText(EFI_HII_HANDLE handle) {
  EFI_HANDLE driver = nullptr;
  if (IsError(Hii().database->GetPackageListHandle(Hii().database, handle, &driver)) || !driver) return std::nullopt;
  const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver);
  const auto* converter = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  if (!path || !converter) return std::nullopt;
  const PoolPtr<char16_t> text(converter->ConvertDevicePathToText(path, false, false));
  if (!text) return std::nullopt;
  return text.get();
}
