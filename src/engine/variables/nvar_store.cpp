#include "engine/variables/nvar_store.h"

#include <numeric>
#include <string>

#include "platform/byte_reader.h"

namespace {

struct [[gnu::packed]] NvarHeader {
  uint32_t signature;
  uint16_t size;
  uint32_t next : 24;  // from this record to the one that supersedes it
  uint32_t attributes : 8;
};
static_assert(sizeof(NvarHeader) == 10);

constexpr uint32_t NVAR_SIGNATURE = 0x5241564E;  // "NVAR"
constexpr uint32_t NO_NEXT_RECORD = 0xFFFFFF;
constexpr uint16_t ERASED_SIZE = 0xFFFF;
constexpr uint8_t ERASED_ATTRIBUTES = 0xFF;

constexpr uint8_t NVAR_ASCII_NAME = 0x02;
constexpr uint8_t NVAR_INLINE_GUID = 0x04;
constexpr uint8_t NVAR_DATA_ONLY = 0x08;
constexpr uint8_t NVAR_EXTENDED_HEADER = 0x10;
constexpr uint8_t NVAR_VALID = 0x80;

// An extended header starts with its flags and ends with its 16-bit size.
constexpr uint8_t EXTENDED_HAS_CHECKSUM = 0x01;
constexpr size_t MIN_EXTENDED_SIZE = 3;

struct NvarRecord {
  size_t offset;
  NvarHeader header;
  ByteSpan body;  // between the header and the extended header

  bool Has(uint8_t attribute) const { return header.attributes & attribute; }
};

// The header at `offset`, when its size is one that the walk can step over.
std::optional<NvarHeader> PlausibleHeader(ByteSpan store, size_t offset) {
  ByteReader reader(store.subspan(offset));
  const auto header = reader.Read<NvarHeader>();
  if (reader.Failed() || header.size <= sizeof(header) || header.size == ERASED_SIZE) return std::nullopt;
  if (header.size > store.size() - offset) return std::nullopt;
  return header;
}

// The next offset is left out, because it is written long after the record.
bool ChecksumHolds(const NvarHeader& header, ByteSpan afterHeader) {
  const uint32_t headerSum = header.size + (header.size >> 8) + header.attributes;
  return static_cast<uint8_t>(std::accumulate(afterHeader.begin(), afterHeader.end(), headerSum)) == 0;
}

std::optional<NvarRecord> ValidRecord(ByteSpan store, size_t offset) {
  const auto header = PlausibleHeader(store, offset);
  if (!header || header->signature != NVAR_SIGNATURE || header->attributes == ERASED_ATTRIBUTES) return std::nullopt;
  const size_t next = header->next;
  if (next != NO_NEXT_RECORD && (next < header->size || next > store.size() - offset)) return std::nullopt;

  const ByteSpan rest = store.subspan(offset, header->size).subspan(sizeof(NvarHeader));
  NvarRecord record = {offset, *header, rest};
  if (!record.Has(NVAR_EXTENDED_HEADER)) return record;

  if (rest.size() < MIN_EXTENDED_SIZE) return std::nullopt;
  const size_t extendedSize = ByteReader(rest.last(sizeof(uint16_t))).Read<uint16_t>();
  if (extendedSize < MIN_EXTENDED_SIZE || extendedSize > rest.size()) return std::nullopt;
  const bool checked = record.Has(NVAR_VALID) && (rest.last(extendedSize).front() & EXTENDED_HAS_CHECKSUM);
  if (checked && !ChecksumHolds(*header, rest)) return std::nullopt;
  record.body = rest.first(rest.size() - extendedSize);
  return record;
}

struct NvarContent {
  EFI_GUID guid = {};
  std::u16string name;
  ByteSpan data;
};

std::optional<NvarContent> ReadContent(ByteSpan store, const NvarRecord& record) {
  NvarContent content;
  ByteReader reader(record.body);
  if (!record.Has(NVAR_DATA_ONLY)) {
    if (record.Has(NVAR_INLINE_GUID)) {
      content.guid = reader.Read<EFI_GUID>();
    } else {
      // The GUID area grows down from the store's end.
      const size_t depth = (reader.Read<uint8_t>() + 1) * sizeof(EFI_GUID);
      if (depth > store.size()) return std::nullopt;
      content.guid = ByteReader(store.last(depth)).Read<EFI_GUID>();
    }
    while (const char16_t c = record.Has(NVAR_ASCII_NAME) ? reader.Read<uint8_t>() : reader.Read<uint16_t>()) {
      content.name += c;
    }
  }
  if (reader.Failed()) return std::nullopt;
  content.data = reader.Rest();
  return content;
}

// Each step leads forward, so the chain ends.
ByteSpan LatestData(ByteSpan store, NvarRecord record, ByteSpan data) {
  while (record.header.next != NO_NEXT_RECORD) {
    const auto next = ValidRecord(store, record.offset + record.header.next);
    const auto content = next ? ReadContent(store, *next) : std::nullopt;
    if (!content) break;
    record = *next;
    data = content->data;
  }
  return data;
}

}  // namespace

std::optional<ByteSpan> GetNvarVariable(ByteSpan store, std::u16string_view name, const EFI_GUID& guid) {
  size_t offset = 0;
  while (const auto header = PlausibleHeader(store, offset)) {
    const auto record = ValidRecord(store, offset);
    offset += header->size;
    if (!record || !record->Has(NVAR_VALID) || record->Has(NVAR_DATA_ONLY)) continue;
    const auto content = ReadContent(store, *record);
    if (content && content->guid == guid && content->name == name) return LatestData(store, *record, content->data);
  }
  return std::nullopt;
}
