// The firmware's HII services.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/hii_config.h"
#include "platform/uefi/hii_font.h"
#include "platform/uefi/hii_string.h"
#include "platform/uefi/unicode_collation.h"

struct HiiProtocols {
  EFI_HII_FONT_PROTOCOL* font = nullptr;
  EFI_HII_DATABASE_PROTOCOL* database = nullptr;
  EFI_HII_STRING_PROTOCOL* string = nullptr;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* configRouting = nullptr;
};
// All four are set once LocateHiiProtocols has succeeded. The HII module holds them for as long as the driver stays.
[[gnu::const]] const HiiProtocols& Hii();
EFI_STATUS LocateHiiProtocols();

// The driver that owns the package list, which may be none.
EFI_STATUS GetHiiDriverHandle(EFI_HII_HANDLE handle, EFI_HANDLE& driver);
// The device path of the driver that owns the package list, as text.
std::optional<std::u16string> GetHiiHandleDevicePathText(EFI_HII_HANDLE handle);
// The config-access protocol of the driver that owns the package list.
EFI_STATUS LocateConfigAccess(EFI_HII_HANDLE handle, EFI_HII_CONFIG_ACCESS_PROTOCOL*& access);
// Version 2, else version 1; null when there is neither.
EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation();
