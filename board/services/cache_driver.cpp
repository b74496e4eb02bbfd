/*
 * Publishes a made-up cache controller and a driver that reports on its health. The status hangs
 * on one flag in memory: it starts as repair required, and a call to Repair turns it healthy until
 * the next start. InstallCacheDriver creates the controller first, because the callbacks recognize
 * it by its handle, and counts the health drivers last, so that this one is included.
 */
#include "board/services/cache_driver.h"

#include "engine/health/driver_health.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/device_path.h"

namespace board {
namespace {

constexpr EFI_GUID DRIVER_COUNT_GUID = Guid("7C1E5B94-3A6D-4F28-B0E7-92D4C85A163F");

// Device path nodes are walked by their lengths, so the end node must follow the vendor node
// without padding.
struct [[gnu::packed]] {
  VENDOR_DEVICE_PATH vendor;
  EFI_DEVICE_PATH_PROTOCOL end;
} cachePath = {{{HARDWARE_DEVICE_PATH, HW_VENDOR_DP, sizeof(VENDOR_DEVICE_PATH)}, DRIVE_CACHE_GUID}, END_DEVICE_PATH};

EFI_HANDLE cache;
bool repaired;

EFI_STATUS EFIAPI GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                                  EFI_DRIVER_HEALTH_STATUS* status, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                                  EFI_HII_HANDLE* form) {
  // A null controller asks about the driver as a whole, which here is the state of its single
  // controller. Children are refused, as there are none.
  if (child || (controller && controller != cache)) return EFI_UNSUPPORTED;
  *status = repaired ? EfiDriverHealthStatusHealthy : EfiDriverHealthStatusRepairRequired;
  if (messages) *messages = nullptr;
  if (form) *form = nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                         EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
  // Unlike the status query, a repair has to name the controller; null is refused.
  if (child || controller != cache) return EFI_UNSUPPORTED;
  repaired = true;
  DebugPrint("board: the drive cache is repaired\n");
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetDriverName(EFI_COMPONENT_NAME2_PROTOCOL*, const char*, const char16_t** name) {
  *name = u"Drive Cache Driver";
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetControllerName(EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child, const char*,
                                    const char16_t** name) {
  if (child || controller != cache) return EFI_UNSUPPORTED;
  *name = u"Drive Cache";
  return EFI_SUCCESS;
}

EFI_DRIVER_HEALTH_PROTOCOL health = {GetHealthStatus, Repair};
EFI_COMPONENT_NAME2_PROTOCOL names = {GetDriverName, GetControllerName, "en-US"};

}  // namespace

void InstallCacheDriver() {
  InstallProtocol(cache, &cachePath.vendor.Header);
  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, &health);
  // The name goes on the same handle as the health protocol, so whoever finds one can get the
  // other.
  InstallProtocol(driver, &names);

  // The count is held in 64 bits, which fixes the size of the variable at 8 bytes.
  const uint64_t drivers = LocateHandles(EFI_DRIVER_HEALTH_PROTOCOL::GUID).size();
  WriteNvram(u"DrvHealthCount", DRIVER_COUNT_GUID, VARIABLE_BS, BytesOf(drivers));
  WriteNvram(u"DrvHealthCtrlCnt", DriverHealthCountGuid, VARIABLE_BS, BytesOf(uint64_t{0}));
}

}  // namespace board
