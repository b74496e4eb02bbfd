#include "engine/variables/variable_store.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/hii/varstore.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/support/strings.h"
#include "engine/variables/variable_cache.h"

namespace {

constexpr IndexRange NVRAM_INDEXES[] = {{1, 15}, {22, 25}, {47, 54}};

PoolBuffer ReadFromNvram(VariableRecord& variable) {
  uint32_t attributes = 0;
  PoolBuffer value = GetVariableAlloc(variable.name.c_str(), variable.guid, &attributes);
  // SetVariable refuses to change a variable's attributes, so a record that names none adopts those it finds.
  if (variable.attributes == 0) variable.attributes = value.empty() ? VARIABLE_NV_BS_RT : attributes;
  return value;
}

EFI_STATUS WriteToNvram(VariableRecord& variable, ByteSpan value) {
  // Attributes of 0 would delete the variable.
  if (variable.attributes == 0) ReadFromNvram(variable);
  return WriteNvram(variable.name.c_str(), variable.guid, variable.attributes, value);
}

// A variable that cannot be read starts from its defaults.
bool IsUnedited(uint32_t index, ByteSpan value) {
  const PoolBuffer stored = ReadVariableByIndex(index);
  if (!stored.empty()) return std::ranges::equal(value, stored);
  return index < StandardDefaults.size() && std::ranges::equal(value, StandardDefaults[index]);
}

}  // namespace

bool IsNvramVariable(uint32_t index) {
  const VariableRecord* variable = GetVariableRecord(index);
  return variable && (variable->HasFlag(VARIABLE_FLAG_NVRAM) || IsInRanges(index, NVRAM_INDEXES));
}

PoolBuffer ReadVariableByIndex(uint32_t index) {
  VariableRecord* variable = GetVariableRecord(index);
  if (!variable) return {};
  if (variable->HasFlag(VARIABLE_FLAG_CACHE_ONLY)) return GetCachedVariable(index);
  if (IsNvramVariable(index)) return ReadFromNvram(*variable);
  if (variable->size == 0) return {};
  PoolBuffer value = PoolBuffer::Zeroed(variable->size);
  if (!value || IsError(ExtractVarstoreValue(*variable, 0, value))) return {};
  return value;
}

EFI_STATUS StoreVariable(uint32_t index, ByteSpan value) {
  VariableRecord* variable = GetVariableRecord(index);
  if (!variable || !value.data()) return EFI_INVALID_PARAMETER;
  if (variable->HasFlag(VARIABLE_FLAG_NEVER_WRITTEN)) return EFI_SUCCESS;
  if (variable->HasFlag(VARIABLE_FLAG_CACHE_ONLY)) return SetCachedValue(index, value);
  const EFI_STATUS status =
      IsNvramVariable(index) ? WriteToNvram(*variable, value) : RouteVarstoreValue(*variable, value);
  if (index == VARIABLE_LANGUAGE && !IsError(status)) SetCurrentLanguage(AsciiFromBytes(value));
  return status;
}

EFI_STATUS WriteVariableByIndex(uint32_t index, ByteSpan value) {
  const EFI_STATUS status = StoreVariable(index, value);
  if (!IsError(status)) ReloadCacheEntry(index);
  return status;
}

EFI_STATUS SaveCachedVariable(uint32_t index) {
  if (CachedValue(index).empty()) return EFI_SUCCESS;
  // From a copy: the driver that takes the value may change the cache.
  const PoolBuffer value = GetCachedVariable(index);
  if (!value) return EFI_OUT_OF_RESOURCES;
  const EFI_STATUS status = WriteVariableByIndex(index, value);
  return IsError(status) && !IsUnedited(index, value) ? status : EFI_SUCCESS;
}

std::optional<uint32_t> FindVariableByVarStoreId(uint32_t varStoreId) {
  for (uint32_t index = 0; const VariableRecord* variable = GetVariableRecord(index); ++index) {
    if (variable->varStoreId == varStoreId) return index;
  }
  return std::nullopt;
}
