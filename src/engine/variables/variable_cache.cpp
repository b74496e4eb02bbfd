#include "engine/variables/variable_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/hii/language.h"
#include "engine/interfaces/hooks.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/post_status.h"
#include "engine/support/strings.h"
#include "engine/variables/legacy_order.h"
#include "engine/variables/stored_value.h"
#include "platform/byte_reader.h"
#include "platform/uefi/runtime_services.h"

namespace {

SettingsSession settings;

// Counts, selections and commands that the pages keep in variables. Writing one changes no setting.
constexpr IndexRange BOOKKEEPING_INDEXES[] = {{4, 4}, {9, 15}, {17, 20}, {22, 22}, {24, 30}};

// The values as last read from the store. Asking every driver for its varstore is slow.
ValueArray storeCopy;

void MarkDisabledOptions(MutableByteSpan order, std::optional<uint32_t> (PostLayer::*attributesOf)(uint16_t),
                         uint16_t marker) {
  for (size_t offset = 0; offset + sizeof(marker) <= order.size(); offset += sizeof(marker)) {
    const std::optional<uint32_t> attributes = (Links.post->*attributesOf)(ReadAt<uint16_t>(order, offset));
    if (attributes && !(*attributes & (LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN))) {
      std::memcpy(&order[offset], &marker, sizeof(marker));
    }
  }
}

// The pages edit an order as a list in which a disabled entry is the marker.
PoolBuffer ToCachedForm(uint32_t index, PoolBuffer value) {
  if (index == VARIABLE_BOOT_ORDER)
    MarkDisabledOptions(value, &PostLayer::GetBootOptionAttributes, Links.post->BootDisabledMarker());
  if (index == VARIABLE_DRIVER_ORDER)
    MarkDisabledOptions(value, &PostLayer::GetDriverOptionAttributes, Links.post->DriverDisabledMarker());
  if (index == VARIABLE_LEGACY_DEV_ORDER && !MarkDisabledLegacyDevices(value)) return {};
  return value;
}

// Other drivers hold pointers into the cache, so a value of the same size stays where it is.
void AssignEntry(PoolBuffer& entry, PoolBuffer value) {
  if (!entry.empty() && entry.size() == value.size()) {
    std::ranges::copy(value, entry.begin());
  } else {
    entry = std::move(value);
  }
}

// Null for an index that is no variable's, or without memory. Reading the store runs other drivers, so the entry is
// looked up after it.
PoolBuffer* FilledEntry(ValueArray& values, uint32_t index) {
  if (index >= GetVariableCount() || values.empty()) return nullptr;
  if (index >= values.size()) values.resize(GetVariableCount());
  if (values[index].empty()) {
    std::optional<PoolBuffer> read = ReadStoredValue(index);
    // A write into the empty entry would make a value that ends with its field.
    if (!read) return nullptr;
    PoolBuffer& stored = *read;
    // No store will ever give a cache-only variable its first value.
    const VariableRecord& variable = *GetVariableRecord(index);
    if (stored.empty() && variable.HasFlag(VARIABLE_FLAG_CACHE_ONLY)) stored = PoolBuffer::Zeroed(variable.size);
    values[index] = &values == &settings.cache ? ToCachedForm(index, std::move(stored)) : std::move(stored);
  }
  return &values[index];
}

// The page count in the cache belongs to the pages that exist now, whatever the store says.
void CarryOverDynamicPageCount(PoolBuffer& value) {
  uint16_t count = 0;
  if (value.size() >= sizeof(count) &&
      !IsError(ReadVariablePart(VARIABLE_DYNAMIC_PAGE_COUNT, 0, sizeof(count), &count))) {
    std::memcpy(value.data(), &count, sizeof(count));
  }
}

EFI_STATUS WriteLanguage(uint16_t languageIndex) {
  if (languageIndex >= Languages().table.size()) return EFI_INVALID_PARAMETER;
  const std::string& code = Languages().table[languageIndex].code;
  return SetCachedValue(VARIABLE_LANGUAGE, BytesIn(std::string_view(code.c_str(), code.size() + 1)));
}

EFI_STATUS WriteOrderEntry(uint32_t index, size_t offset, uint16_t entry) {
  const PoolBuffer order = index == VARIABLE_BOOT_ORDER     ? Links.post->ChangeBootOrderPosition(entry, offset)
                           : index == VARIABLE_DRIVER_ORDER ? Links.post->ChangeDriverOrderPosition(entry, offset)
                                                            : Links.post->SetLegacyDevOrderItem(entry, offset);
  return WriteCacheRange(settings.cache, index, 0, order);
}

}  // namespace

SettingsSession& Settings() { return settings; }

EFI_STATUS ReadStoreCopy(ValueArray& values) {
  if (storeCopy.size() != GetVariableCount() || Post.status <= POST_STATUS_SETUP) {
    ValueArray stored;
    for (uint32_t index = 0; index < GetVariableCount(); ++index) {
      std::optional<PoolBuffer> value = ReadStoredValue(index);
      if (!value) return EFI_OUT_OF_RESOURCES;
      stored.push_back(std::move(*value));
    }
    storeCopy = std::move(stored);
  }
  ValueArray copies(storeCopy.size());
  for (size_t index = 0; index < copies.size(); ++index) {
    if (storeCopy[index].empty()) continue;
    copies[index] = PoolBuffer::CopyOf(storeCopy[index]);
    if (!copies[index]) return EFI_OUT_OF_RESOURCES;
  }
  if (copies.size() > VARIABLE_DYNAMIC_PAGE_COUNT) CarryOverDynamicPageCount(copies[VARIABLE_DYNAMIC_PAGE_COUNT]);
  values = std::move(copies);
  return EFI_SUCCESS;
}

void FreeStoreCopy() { storeCopy = ValueArray(); }

EFI_STATUS LoadVariableCache(const ValueArray* defaults) {
  if (GetVariableCount() == 0) return EFI_NOT_READY;
  if (!settings.cache.empty()) FreeStoreCopy();
  Links.post->RestoreDeletedOptions();
  ValueArray values;
  if (const EFI_STATUS status = ReadStoreCopy(values); IsError(status)) return status;

  settings.cache.resize(values.size());
  for (uint32_t index = 0; index < values.size(); ++index) {
    PoolBuffer value = ToCachedForm(index, std::move(values[index]));
    if (value.empty() && defaults && index < defaults->size() && !(*defaults)[index].empty()) {
      value = PoolBuffer::CopyOf((*defaults)[index]);
      if (!value) return EFI_OUT_OF_RESOURCES;
      value = ToCachedForm(index, std::move(value));
    }
    AssignEntry(settings.cache[index], std::move(value));
  }
  return EFI_SUCCESS;
}

void ReleaseVariableCache() {
  settings.cache = ValueArray();
  // Setup may have saved since the copy was read.
  FreeStoreCopy();
}

void GrowValueArrays() {
  for (ValueArray* values : {&settings.cache, &settings.standardDefaults, &settings.manufacturingDefaults}) {
    if (!values->empty() && values->size() < GetVariableCount()) values->resize(GetVariableCount());
  }
}

void ReloadCacheEntry(uint32_t index) {
  if (index >= GetVariableCount() || (settings.cache.empty() && IsError(LoadVariableCache()))) return;
  PoolBuffer value = ToCachedForm(index, ReadVariableByIndex(index));
  GrowValueArrays();
  AssignEntry(settings.cache[index], std::move(value));
}

EFI_STATUS ReadCacheRange(ValueArray& values, uint32_t index, size_t offset, MutableByteSpan bytes) {
  if (!bytes.data() || bytes.empty()) return EFI_INVALID_PARAMETER;
  std::ranges::fill(bytes, 0);
  const PoolBuffer* entry = offset == NO_STORAGE_OFFSET ? nullptr : FilledEntry(values, index);
  if (!entry || entry->empty()) return EFI_INVALID_PARAMETER;
  if (offset < entry->size()) {
    std::copy_n(entry->begin() + offset, std::min(bytes.size(), entry->size() - offset), bytes.begin());
  }
  return EFI_SUCCESS;
}

EFI_STATUS WriteCacheRange(ValueArray& values, uint32_t index, size_t offset, ByteSpan bytes) {
  if (!bytes.data() || bytes.empty() || offset >= NO_STORAGE_OFFSET) return EFI_INVALID_PARAMETER;
  PoolBuffer* entry = FilledEntry(values, index);
  if (!entry) return EFI_INVALID_PARAMETER;
  const size_t end = offset + bytes.size();
  if (end > entry->size() && !entry->Resize(end)) return EFI_OUT_OF_RESOURCES;
  std::memmove(entry->data() + offset, bytes.data(), bytes.size());
  return EFI_SUCCESS;
}

EFI_STATUS ReadVariablePart(uint32_t index, size_t offset, size_t width, void* buffer, ValueSource source) {
  ValueArray& values =
      source == ValueSource::Defaults || settings.cache.empty() ? settings.standardDefaults : settings.cache;
  const MutableByteSpan bytes(static_cast<uint8_t*>(buffer), width);
  const EFI_STATUS status = ReadCacheRange(values, index, offset, bytes);
  if (IsError(status) || index != VARIABLE_LANGUAGE) return status;

  if (const std::optional<uint16_t> language = FindLanguage(AsciiFromBytes(values[index]))) {
    std::ranges::fill(bytes, 0);
    std::memcpy(buffer, &*language, std::min(width, sizeof(*language)));
  }
  return EFI_SUCCESS;
}

EFI_STATUS WriteVariablePartNoHook(uint32_t index, size_t offset, size_t width, const void* buffer) {
  if (!buffer || width == 0) return EFI_INVALID_PARAMETER;
  uint16_t number = 0;
  std::memcpy(&number, buffer, std::min(width, sizeof(number)));
  if (index == VARIABLE_LANGUAGE) return WriteLanguage(number);
  if (IsOrderVariable(index) && width == sizeof(number)) return WriteOrderEntry(index, offset, number);
  return WriteCacheRange(settings.cache, index, offset, {static_cast<const uint8_t*>(buffer), width});
}

EFI_STATUS WriteVariablePart(uint32_t index, size_t offset, size_t width, const void* buffer) {
  EFI_STATUS status = WriteVariablePartNoHook(index, offset, width, buffer);
  if (!IsError(status) && index == VARIABLE_LANGUAGE) {
    status = StoreVariable(index, CachedValue(index));
    // After a failure too, so that the question shows the language that is in force.
    ReloadCacheEntry(index);
  }
  if (!IsError(status)) NoteVariableChanged(index);
  return status;
}

bool IsBookkeepingVariable(uint32_t index) { return IsInRanges(index, BOOKKEEPING_INDEXES); }

void NoteVariableChanged(uint32_t index) {
  if (IsBookkeepingVariable(index)) return;
  VariableChangedHook();
  settings.NoteChanged();
}

MutableByteSpan CachedValue(uint32_t index) {
  return index < settings.cache.size() ? MutableByteSpan(settings.cache[index]) : MutableByteSpan();
}

PoolBuffer GetCachedVariable(uint32_t index, size_t size) {
  const ByteSpan value = CachedValue(index);
  if (value.empty()) return {};
  return PoolBuffer::CopyOf(size == 0 || size > value.size() ? value : value.first(size));
}

PoolBuffer GetVariableCopy(uint32_t index) {
  return CachedValue(index).empty() ? ReadVariableByIndex(index) : GetCachedVariable(index);
}

EFI_STATUS SetCachedValue(uint32_t index, ByteSpan value) {
  GrowValueArrays();
  if (index >= settings.cache.size()) return EFI_INVALID_PARAMETER;
  PoolBuffer copy = value.empty() ? PoolBuffer() : PoolBuffer::CopyOf(value);
  if (copy.size() != value.size()) return EFI_OUT_OF_RESOURCES;
  AssignEntry(settings.cache[index], std::move(copy));
  return EFI_SUCCESS;
}
