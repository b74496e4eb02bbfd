#include "platform/firmware.h"

#include "platform/pool.h"

namespace {

EFI_HANDLE imageHandle;
EFI_SYSTEM_TABLE* systemTable;

std::vector<EFI_HANDLE> SearchHandles(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (IsError(BootServices()->LocateHandleBuffer(type, protocol, nullptr, &count, &handles))) return {};
  const PoolPtr<EFI_HANDLE> owner(handles);
  return std::vector<EFI_HANDLE>(handles, handles + count);
}

}  // namespace

void SetFirmwareTables(EFI_HANDLE image, EFI_SYSTEM_TABLE* table) {
  imageHandle = image;
  systemTable = table;
}

EFI_HANDLE ImageHandle() { return imageHandle; }
EFI_SYSTEM_TABLE* SystemTable() { return systemTable; }

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol) { return SearchHandles(ByProtocol, &protocol); }
std::vector<EFI_HANDLE> LocateAllHandles() { return SearchHandles(AllHandles, nullptr); }
