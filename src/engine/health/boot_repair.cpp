#include "engine/health/boot_repair.h"

#include <optional>

#include "engine/support/device_paths.h"
#include "platform/firmware.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/hii_config.h"

namespace {

// A driver answers only for the controllers that it manages.
std::optional<EFI_DRIVER_HEALTH_STATUS> GetHealth(EFI_DRIVER_HEALTH_PROTOCOL& driver, EFI_HANDLE controller) {
  EFI_DRIVER_HEALTH_STATUS health = EfiDriverHealthStatusFailed;
  if (IsError(driver.GetHealthStatus(&driver, controller, nullptr, &health, nullptr, nullptr))) return std::nullopt;
  return health;
}

// The handles along the path, from the device itself up to the root.
std::vector<EFI_HANDLE> GetControllersOn(const EFI_DEVICE_PATH_PROTOCOL* path) {
  std::vector<EFI_HANDLE> controllers;
  DevicePath prefix;
  for (const EFI_DEVICE_PATH_PROTOCOL* node : DevicePathNodes(path)) {
    prefix.Append(*node);
    const EFI_DEVICE_PATH_PROTOCOL* rest = prefix;
    EFI_HANDLE handle = nullptr;
    if (IsError(BootServices()->LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::GUID, &rest, &handle))) continue;
    if (rest->IsEnd()) controllers.insert(controllers.begin(), handle);
  }
  return controllers;
}

}  // namespace

EFI_STATUS RepairDriverHealth(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const std::vector<EFI_HANDLE> drivers = LocateHandles(EFI_DRIVER_HEALTH_PROTOCOL::GUID);
  // A repair may need to show the driver's forms.
  if (drivers.empty() || !LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>()) return EFI_UNSUPPORTED;
  for (EFI_HANDLE controller : GetControllersOn(path)) {
    for (EFI_HANDLE handle : drivers) {
      auto* driver = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(handle);
      const auto health = driver ? GetHealth(*driver, controller) : std::nullopt;
      if (!health) continue;
      if (health == EfiDriverHealthStatusRepairRequired &&
          IsError(driver->Repair(driver, controller, nullptr, nullptr))) {
        return EFI_UNSUPPORTED;
      }
      return GetHealth(*driver, controller) == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }
  }
  return EFI_UNSUPPORTED;
}
