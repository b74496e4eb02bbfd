// The HII database: package lists of forms, strings, fonts and images.
#pragma once

#include "platform/uefi/base.h"

using EFI_HII_HANDLE = void*;
using EFI_STRING_ID = uint16_t;
using EFI_QUESTION_ID = uint16_t;
using EFI_FORM_ID = uint16_t;
using EFI_VARSTORE_ID = uint16_t;

constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

constexpr UINTN EFI_HII_DATABASE_NOTIFY_NEW_PACK = 0x01;
constexpr UINTN EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 0x02;
constexpr UINTN EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 0x04;
constexpr UINTN EFI_HII_DATABASE_NOTIFY_ADD_PACK = 0x08;

// Installed on an image's handle when the image carries a package list as a resource.
constexpr EFI_GUID EFI_HII_PACKAGE_LIST_PROTOCOL_GUID = Guid("6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC");

#pragma pack(push, 1)
struct EFI_HII_PACKAGE_LIST_HEADER {
  EFI_GUID PackageListGuid;
  uint32_t PackageLength;
};

struct EFI_HII_PACKAGE_HEADER {
  uint32_t Length : 24;
  uint32_t Type : 8;
};
#pragma pack(pop)
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20 && sizeof(EFI_HII_PACKAGE_HEADER) == 4);

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS(EFIAPI*)(uint8_t packageType, const EFI_GUID* packageGuid,
                                                    const EFI_HII_PACKAGE_HEADER* package, EFI_HII_HANDLE handle,
                                                    UINTN notifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("EF9FC172-A1B2-4693-B327-6D32FC416042");

  EFI_STATUS(EFIAPI* NewPackageList)
  (EFI_HII_DATABASE_PROTOCOL* self, const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver, EFI_HII_HANDLE* handle);
  EFI_STATUS(EFIAPI* RemovePackageList)(EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle);
  EFI_STATUS(EFIAPI* UpdatePackageList)
  (EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list);
  EFI_STATUS(EFIAPI* ListPackageLists)
  (EFI_HII_DATABASE_PROTOCOL* self, uint8_t packageType, const EFI_GUID* packageGuid, UINTN* size,
   EFI_HII_HANDLE* handles);
  EFI_STATUS(EFIAPI* ExportPackageLists)
  (EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle, UINTN* size, EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS(EFIAPI* RegisterPackageNotify)
  (EFI_HII_DATABASE_PROTOCOL* self, uint8_t packageType, const EFI_GUID* packageGuid, EFI_HII_DATABASE_NOTIFY notify,
   UINTN notifyType, EFI_HANDLE* registration);
  EFI_STATUS(EFIAPI* UnregisterPackageNotify)(EFI_HII_DATABASE_PROTOCOL* self, EFI_HANDLE registration);
  void* FindKeyboardLayouts;
  void* GetKeyboardLayout;
  void* SetKeyboardLayout;
  EFI_STATUS(EFIAPI* GetPackageListHandle)(EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle, EFI_HANDLE* driver);
};
