#include "pages/cached_settings.h"

#include "platform/firmware.h"
#include "platform/uefi/setup_services.h"

MutableByteSpan FindCachedSettings(const char16_t* name, size_t minSize, const EFI_GUID& guid) {
  const auto* services = LocateProtocol<SetupServicesProtocol>();
  void* buffer = nullptr;
  size_t size = 0;
  if (!services || IsError(services->FindVariable(name, &guid, &buffer, &size)) || !buffer || size < minSize) return {};
  return {static_cast<uint8_t*>(buffer), size};
}
