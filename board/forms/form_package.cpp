#include "board/forms/form_package.h"

#include "engine/hii/variable_config_access.h"
#include "platform/firmware.h"

namespace board {

EFI_STATUS FormPackage::Publish(ByteSpan packageList, Handler handler, const Varstore* varstore) {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return EFI_NOT_FOUND;
  const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(packageList.data());
  handler_ = handler;
  // Unless the caller serves it, a varstore is backed by the variable of its name.
  const Varstore served = varstore ? *varstore
                                   : Varstore{list->PackageListGuid, VariableConfigAccess().ExtractConfig,
                                              VariableConfigAccess().RouteConfig};
  path_ = {{{HARDWARE_DEVICE_PATH, HW_VENDOR_DP, sizeof(VENDOR_DEVICE_PATH)}, served.pathGuid}, END_DEVICE_PATH};
  EFI_HII_CONFIG_ACCESS_PROTOCOL& access = *this;
  access = {served.extract, served.route, OnCallback};

  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = InstallProtocol(driver, &path_.vendor.Header);
  if (!IsError(status)) status = InstallProtocol(driver, &access);
  return IsError(status) ? status : database->NewPackageList(database, list, driver, &hiiHandle_);
}

EFI_STATUS FormPackage::OnCallback(EFI_HII_CONFIG_ACCESS_PROTOCOL* self, EFI_BROWSER_ACTION action,
                                   EFI_QUESTION_ID question, uint8_t, EFI_IFR_TYPE_VALUE* value,
                                   EFI_BROWSER_ACTION_REQUEST* request) {
  return static_cast<FormPackage*>(self)->handler_({action, question, value, request});
}

}  // namespace board
