#include "engine/support/nvram.h"

#include "platform/firmware.h"

PoolBuffer GetVariableAlloc(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes) {
  PoolBuffer value;
  if (IsError(ReadVariableToPool(name, guid, attributes, value))) return {};
  return value;
}

EFI_STATUS ReadVariableToPool(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes, PoolBuffer& buffer) {
  size_t size = 0;
  EFI_STATUS status = ReadNvram(name, guid, buffer, &size, attributes);
  if (status == EFI_BUFFER_TOO_SMALL) {
    buffer = PoolBuffer::Zeroed(size + 1);
    if (!buffer) return EFI_OUT_OF_RESOURCES;
    status = ReadNvram(name, guid, {buffer.data(), size}, &size, attributes);
  }
  if (IsError(status)) return status;
  return buffer.Resize(size) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS ReadNvram(const char16_t* name, const EFI_GUID& guid, MutableByteSpan buffer, size_t* size,
                     uint32_t* attributes) {
  UINTN valueSize = buffer.size();
  const EFI_STATUS status = RuntimeServices()->GetVariable(name, &guid, attributes, &valueSize, buffer.data());
  if (size) *size = valueSize;
  return status;
}

EFI_STATUS WriteNvram(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan value) {
  return RuntimeServices()->SetVariable(name, &guid, attributes, value.size(), value.data());
}

EFI_STATUS DeleteNvram(const char16_t* name, const EFI_GUID& guid) { return WriteNvram(name, guid, 0, {}); }
