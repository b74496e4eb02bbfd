#include "engine/support/served_variables.h"

#include "platform/firmware.h"
#include "platform/uefi/setup_services.h"

MutableByteSpan FindServedVariable(const char16_t* name, const EFI_GUID& guid) {
  const auto* installed = LocateProtocol<SetupServicesProtocol>();
  void* buffer = nullptr;
  size_t size = 0;
  if (!installed || IsError(installed->FindVariable(name, &guid, &buffer, &size)) || !buffer) return {};
  return {static_cast<uint8_t*>(buffer), size};
}
