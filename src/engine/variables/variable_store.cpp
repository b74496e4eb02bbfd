#include "engine/variables/variable_store.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/hii/varstore.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/support/strings.h"
#include "engine/variables/stored_value.h"
#include "engine/variables/variable_cache.h"

namespace {

constexpr IndexRange NVRAM_INDEXES[] = {{1, 15}, {22, 25}, {47, 54}};

EFI_STATUS WriteToNvram(uint32_t index, ByteSpan value) {
  const VariableRecord& variable = *GetVariableRecord(index);
  // Attributes of 0 would delete the variable. Reading it settles them.
  if (variable.attributes == 0 && !ReadStoredValue(index)) return EFI_OUT_OF_RESOURCES;
  return WriteNvram(variable.name.c_str(), variable.guid, variable.attributes, value);
}

// A variable that cannot be read starts from its defaults.
bool IsUnedited(uint32_t index, ByteSpan value) {
  const PoolBuffer stored = ReadVariableByIndex(index);
  if (!stored.empty()) return std::ranges::equal(value, stored);
  return index < Settings().standardDefaults.size() && std::ranges::equal(value, Settings().standardDefaults[index]);
}

}  // namespace

bool IsNvramVariable(uint32_t index) {
  const VariableRecord* variable = GetVariableRecord(index);
  return variable && (variable->HasFlag(VARIABLE_FLAG_NVRAM) || IsInRanges(index, NVRAM_INDEXES));
}

PoolBuffer ReadVariableByIndex(uint32_t index) { return ReadStoredValue(index).value_or(PoolBuffer()); }

EFI_STATUS StoreVariable(uint32_t index, ByteSpan value) {
  VariableRecord* variable = GetVariableRecord(index);
  if (!variable || !value.data()) return EFI_INVALID_PARAMETER;
  if (variable->HasFlag(VARIABLE_FLAG_NEVER_WRITTEN)) return EFI_SUCCESS;
  if (variable->HasFlag(VARIABLE_FLAG_CACHE_ONLY)) return SetCachedValue(index, value);
  const EFI_STATUS status = IsNvramVariable(index) ? WriteToNvram(index, value) : RouteVarstoreValue(*variable, value);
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
  // A driver may hold on to a value that it refuses to store, so for its varstore whether the user changed anything
  // is settled before the write. What it holds already is not routed back: that would only give it a chance to fail.
  const bool nvram = IsNvramVariable(index);
  if (!nvram && IsUnedited(index, value)) return EFI_SUCCESS;
  const EFI_STATUS status = WriteVariableByIndex(index, value);
  return IsError(status) && !(nvram && IsUnedited(index, value)) ? status : EFI_SUCCESS;
}

bool TakeBackRefusedDriverValues(std::span<const uint32_t> refused) {
  bool taken = false;
  for (const uint32_t index : refused) {
    if (IsNvramVariable(index)) continue;
    ReloadCacheEntry(index);
    taken = true;
  }
  return taken;
}

bool HasEditsToStore() {
  for (uint32_t index = 0; index < GetVariableCount(); ++index) {
    const VariableRecord* variable = GetVariableRecord(index);
    if (!variable || IsBookkeepingVariable(index) || variable->HasFlag(VARIABLE_FLAG_NEVER_WRITTEN) ||
        variable->HasFlag(VARIABLE_FLAG_CACHE_ONLY)) {
      continue;
    }
    const ByteSpan value = CachedValue(index);
    if (!value.empty() && !IsUnedited(index, value)) return true;
  }
  return false;
}

std::optional<uint32_t> FindVariableByVarStoreId(uint32_t varStoreId) {
  for (uint32_t index = 0; const VariableRecord* variable = GetVariableRecord(index); ++index) {
    if (variable->varStoreId == varStoreId) return index;
  }
  return std::nullopt;
}
