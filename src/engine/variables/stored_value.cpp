#include "engine/variables/stored_value.h"

#include "engine/hii/varstore.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/variables/variable_cache.h"

namespace {

std::optional<PoolBuffer> ReadFromNvram(VariableRecord& variable) {
  uint32_t attributes = 0;
  // Read into the size that the record gives, a value of that size or less takes one call rather than two. That only
  // spares a call: without the memory for it, the size is asked first, as an absent or small value needs less or none.
  PoolBuffer value = variable.size != 0 ? PoolBuffer::Zeroed(variable.size + 1) : PoolBuffer();
  const EFI_STATUS status = ReadVariableToPool(variable.name.c_str(), variable.guid, &attributes, value);
  if (status == EFI_OUT_OF_RESOURCES) return std::nullopt;
  if (IsError(status)) value = {};
  // SetVariable refuses to change a variable's attributes, so a record that names none adopts those it finds.
  if (variable.attributes == 0) variable.attributes = value.empty() ? VARIABLE_NV_BS_RT : attributes;
  return value;
}

std::optional<PoolBuffer> ReadFromDriver(const VariableRecord& variable) {
  if (variable.size == 0) return PoolBuffer();
  PoolBuffer value = PoolBuffer::Zeroed(variable.size);
  if (!value) return std::nullopt;
  if (IsError(ExtractVarstoreValue(variable, 0, value))) value = {};
  return value;
}

std::optional<PoolBuffer> ReadFromCache(uint32_t index) {
  PoolBuffer value = GetCachedVariable(index);
  if (value.size() != CachedValue(index).size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<PoolBuffer> ReadStoredValue(uint32_t index) {
  VariableRecord* variable = GetVariableRecord(index);
  if (!variable) return PoolBuffer();
  if (variable->HasFlag(VARIABLE_FLAG_CACHE_ONLY)) return ReadFromCache(index);
  return IsNvramVariable(index) ? ReadFromNvram(*variable) : ReadFromDriver(*variable);
}
