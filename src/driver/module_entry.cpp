// The driver's start. It either succeeds and stays resident, or fails and leaves nothing that points into the image.
#include "platform/module_entry.h"

#include "driver/layer_links.h"
#include "engine/browser/form_browser.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/setup_cleanup.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/hii_languages.h"
#include "engine/support/post_status.h"
#include "engine/support/print.h"
#include "engine/variables/variable_cache.h"
#include "kit/glyph_cache.h"
#include "kit/typeface.h"
#include "platform/firmware.h"
#include "platform/uefi/bgrt_invalidate.h"
#include "post/flow/consoles.h"
#include "post/flow/post_keys.h"
#include "post/flow/post_services.h"
#include "post/logo/bgrt.h"
#include "post/post_session.h"
#include "post/text/text_screen.h"

namespace {

EFI_STATUS EFIAPI InvalidateBgrt() {
  InvalidateBgrtStatus();
  return EFI_SUCCESS;
}

BgrtInvalidateProtocol bgrtInvalidate = {InvalidateBgrt};
EFI_HANDLE PostServicesHandle;

// The platform's own form browser, which a failed entry gives back.
struct {
  EFI_HANDLE handle;
  EFI_FORM_BROWSER2_PROTOCOL* interface;
} displacedBrowser;

void RunLibraryConstructors(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) { SetFirmwareTables(image, systemTable); }

void RunLibraryDestructors() {
  kit::PurgeGlyphCache();
  kit::ReleaseSystemTypefaces();
}

// Without its strings the driver still boots the machine, so a failure here is not fatal.
void RegisterOwnPackageList() {
  void* list = nullptr;
  BootServices()->OpenProtocol(ImageHandle(), &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, &list, ImageHandle(), nullptr,
                               EFI_OPEN_PROTOCOL_GET_PROTOCOL);
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!list || !database) return;
  const auto* header = static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list);
  if (IsError(database->NewPackageList(database, header, nullptr, &SetupHiiHandle))) SetupHiiHandle = nullptr;
}

void InstallInterfaces() {
  PostServicesProtocol& services = CurrentPost().services;
  services = PostServicesTable();
  if (IsError(InstallProtocol(PostServicesHandle, &services))) return;
  if (const auto browsers = LocateHandles(EFI_FORM_BROWSER2_PROTOCOL::GUID); !browsers.empty()) {
    displacedBrowser = {browsers.front(), HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(browsers.front())};
  }
  RemoveFormBrowser();
  InstallProtocol(PostServicesHandle, &FormBrowser());
  InstallProtocol(PostServicesHandle, &bgrtInvalidate);
}

void UninstallInterfaces() {
  UninstallPostKeyStatusProtocol();
  if (!PostServicesHandle) return;
  UninstallProtocol(PostServicesHandle, &bgrtInvalidate);
  UninstallProtocol(PostServicesHandle, &FormBrowser());
  UninstallProtocol(std::exchange(PostServicesHandle, nullptr), &CurrentPost().services);
  if (!displacedBrowser.interface || !IsError(InstallProtocol(displacedBrowser.handle, displacedBrowser.interface)))
    return;
  // The browser was all that its handle carried, so the handle went with it.
  displacedBrowser.handle = nullptr;
  InstallProtocol(displacedBrowser.handle, displacedBrowser.interface);
}

EFI_STATUS SetupDriverEntry() {
  RegisterOwnPackageList();
  if (const EFI_STATUS status = LocateHiiProtocols(); IsError(status)) return status;
  // Without it every string read asks the database for the package's languages again, which is slower but right.
  WatchStringPackages();
  AllocTextScreenBuffers();
  if (const EFI_STATUS status = FindSetupDataSection(ImageHandle()); IsError(status)) return SetupCleanup(status);
  if (const EFI_STATUS status = LoadVariableCache(); IsError(status)) return status;
  InitPostStateHook();
  Post.status = POST_STATUS_INSTALLED;
  InstallInterfaces();
  return RegisterConsoleNotifications();
}

void UndoSetupDriverEntry() {
  UninstallInterfaces();
  StopWatchingStringPackages();
  ReleaseVariableCache();
  FreeStoreCopy();
  FreeTextScreenBuffers();
  if (auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(); database && SetupHiiHandle) {
    database->RemovePackageList(database, std::exchange(SetupHiiHandle, nullptr));
  }
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  ConnectLayers();
  RunLibraryConstructors(image, systemTable);
  const EFI_STATUS status = SetupDriverEntry();
  DebugPrint("SetupFront: entry: %r\n", status);
  if (!IsError(status)) return status;
  UndoSetupDriverEntry();
  RunLibraryDestructors();
  return status;
}
