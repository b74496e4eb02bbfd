#include "engine/variables/user_defaults.h"

#include <algorithm>

#include "engine/interfaces/hooks.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "platform/byte_reader.h"

namespace {

// The snapshot is a 32-bit count and that many entries, each followed by its value.
struct [[gnu::packed]] EntryHeader {
  uint32_t index;
  uint16_t size;
  PackedGuid guid;
  char16_t name[MAX_VARIABLE_NAME_LENGTH + 1];
};
static_assert(sizeof(EntryHeader) == 102);

// The snapshot itself, and what describes the devices of one particular boot.
constexpr uint32_t LEFT_OUT[] = {VARIABLE_USER_DEFAULTS,    VARIABLE_FORM_LIST,         VARIABLE_BOOT_ORDER,
                                 VARIABLE_LEGACY_DEV_ORDER, VARIABLE_BOOT_OPTION_COUNT, VARIABLE_BOOT_DEVICE_COUNT};

bool IsInSnapshot(uint32_t index) {
  return index < GetVariableCount() && std::ranges::find(LEFT_OUT, index) == std::end(LEFT_OUT);
}

// A value too long for its size field is recorded as no value, rather than cut.
ByteSpan SnapshotValue(uint32_t index) {
  const ByteSpan value = CachedValue(index);
  return value.size() > UINT16_MAX ? ByteSpan() : value;
}

EntryHeader MakeEntryHeader(uint32_t index) {
  const VariableRecord& variable = *GetVariableRecord(index);
  EntryHeader header = {index, static_cast<uint16_t>(SnapshotValue(index).size()), PackedGuid::From(variable.guid), {}};
  for (size_t i = 0; i < std::min(variable.name.size(), MAX_VARIABLE_NAME_LENGTH); ++i) {
    header.name[i] = variable.name[i];
  }
  return header;
}

bool NamesVariable(const EntryHeader& entry, uint32_t index) {
  if (!IsInSnapshot(index)) return false;
  const VariableRecord& variable = *GetVariableRecord(index);
  if (EFI_GUID(entry.guid) != variable.guid) return false;
  for (size_t i = 0; i < MAX_VARIABLE_NAME_LENGTH; ++i) {
    if (entry.name[i] != variable.name.c_str()[i]) return false;
    if (entry.name[i] == 0) break;
  }
  return true;
}

// The variables of other drivers are numbered as they are found, so an index may have moved since the snapshot.
std::optional<uint32_t> FindTarget(const EntryHeader& entry) {
  if (NamesVariable(entry, entry.index) && CachedValue(entry.index).size() == entry.size) return uint32_t{entry.index};
  for (uint32_t index = 0; index < GetVariableCount(); ++index) {
    if (GetVariableRecord(index)->size == entry.size && NamesVariable(entry, index)) return index;
  }
  return std::nullopt;
}

// Calls `visit(header, value)` for each entry; false when the snapshot ends before its entries do.
template <typename Visitor>
bool ForEachEntry(ByteSpan snapshot, Visitor visit) {
  ByteReader reader(snapshot);
  for (auto count = reader.Read<uint32_t>(); count > 0; --count) {
    const auto header = reader.Read<EntryHeader>();
    const ByteSpan value = reader.ReadBytes(header.size);
    if (reader.Failed()) break;
    visit(header, value);
  }
  return !reader.Failed();
}

// Leaves out what other drivers keep in stores of their own.
bool IsInShortSnapshot(uint32_t index) {
  if (!IsInSnapshot(index)) return false;
  const EFI_HII_HANDLE owner = GetVariableRecord(index)->hiiHandle;
  return !owner || owner == GetVariableRecord(VARIABLE_SETUP)->hiiHandle || IsNvramVariable(index);
}

EFI_STATUS StoreSnapshot(bool (*isIncluded)(uint32_t index)) {
  uint32_t count = 0;
  size_t size = sizeof(count);
  for (uint32_t index = 0; index < GetVariableCount(); ++index) {
    if (!isIncluded(index)) continue;
    ++count;
    size += sizeof(EntryHeader) + SnapshotValue(index).size();
  }
  PoolBuffer snapshot = PoolBuffer::Zeroed(size);
  if (!snapshot) return EFI_OUT_OF_RESOURCES;

  uint8_t* end = std::ranges::copy(BytesOf(count), snapshot.begin()).out;
  for (uint32_t index = 0; index < GetVariableCount(); ++index) {
    if (!isIncluded(index)) continue;
    end = std::ranges::copy(BytesOf(MakeEntryHeader(index)), end).out;
    end = std::ranges::copy(SnapshotValue(index), end).out;
  }
  // The cache gets it only once it is stored: one that NVRAM refuses would make every later save fail too.
  return WriteVariableByIndex(VARIABLE_USER_DEFAULTS, snapshot);
}

}  // namespace

EFI_STATUS TakeVariableSnapshot() {
  if (Settings().cache.empty()) return EFI_NOT_READY;
  const EFI_STATUS status = StoreSnapshot(IsInSnapshot);
  // That is how NVRAM refuses a variable above its size limit, which one large varstore can take the snapshot past.
  return status == EFI_INVALID_PARAMETER ? StoreSnapshot(IsInShortSnapshot) : status;
}

EFI_STATUS RestoreVariableSnapshot() {
  const PoolBuffer snapshot = GetCachedVariable(VARIABLE_USER_DEFAULTS);
  if (!ForEachEntry(snapshot, [](const EntryHeader&, ByteSpan) {})) return EFI_NOT_FOUND;

  ForEachEntry(snapshot, [](const EntryHeader& entry, ByteSpan value) {
    if (const std::optional<uint32_t> index = FindTarget(entry)) WriteCacheRange(Settings().cache, *index, 0, value);
  });
  AfterRestoreSnapshotHook();
  Settings().RequireReset();
  return EFI_SUCCESS;
}
