// Logs what the driver's entry has left in the firmware, as another driver sees it.
#include "engine/support/hii_strings.h"
#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/bgrt_invalidate.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/post_services.h"
#include "strings/engine.h"

namespace {

constexpr EFI_GUID DRIVER_PACKAGE_LIST = Guid("5C1D0E7A-93B4-4F26-8A57-2E6B41C9D830");
constexpr size_t MOST_PACKAGE_LISTS = 64;

// Builds one log line from several prints: the name, each handle in hex, then the period. With no
// handle the line reads "inspect: form browser on."
void LogHandles(const char* name, const EFI_GUID& protocol) {
  DebugPrint("inspect: %s on", name);
  for (const EFI_HANDLE handle : LocateHandles(protocol)) DebugPrint(" %lx", reinterpret_cast<uintptr_t>(handle));
  DebugPrint(".\n");
}

EFI_HII_HANDLE FindDriverStrings() {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  std::vector<EFI_HII_HANDLE> handles(MOST_PACKAGE_LISTS);
  // The size goes in as the buffer's capacity in bytes and comes back as the bytes used, so the
  // resize keeps just the reported handles: with 8-byte handles, 24 bytes back mean 3.
  UINTN size = BytesIn(handles).size();
  database->ListPackageLists(database, EFI_HII_PACKAGE_STRINGS, nullptr, &size, handles.data());
  handles.resize(size / sizeof(EFI_HII_HANDLE));
  for (const EFI_HII_HANDLE handle : handles) {
    EFI_HII_PACKAGE_LIST_HEADER header;
    size = 0;
    // A size of zero makes this first export report the length it needs. The second call then
    // fills a list of that length, which the GUID comparison reads.
    database->ExportPackageLists(database, handle, &size, &header);
    std::vector<uint8_t> list(size);
    auto* exported = reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
    database->ExportPackageLists(database, handle, &size, exported);
    if (exported->PackageListGuid == DRIVER_PACKAGE_LIST) return handle;
  }
  return nullptr;
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  LogHandles("post services", PostServicesProtocol::GUID);
  LogHandles("form browser", EFI_FORM_BROWSER2_PROTOCOL::GUID);
  LogHandles("BGRT invalidate", BgrtInvalidateProtocol::GUID);

  // This text is what gets logged when no package list carries the driver's GUID. The size passed
  // on is in bytes, 64 here, not in characters.
  char16_t text[32] = u"missing";
  UINTN size = sizeof(text);
  if (const EFI_HII_HANDLE strings = FindDriverStrings()) LibHiiGetString(strings, STR_ENABLED, text, &size);
  DebugPrint("inspect: string is %s.\n", text);
  return EFI_SUCCESS;
}
