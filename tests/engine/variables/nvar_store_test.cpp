/*
 * Builds small NVAR stores byte by byte and looks up "A" under VENDOR in each. The cases cover
 * record chains, GUID lookup, checksums and damaged records.
 */
#include "engine/variables/nvar_store.h"

#include <numeric>

#include "engine/variables/nvar_image.h"

namespace settings {
namespace {

constexpr uint8_t DATA_ONLY = 0x88, EXTENDED = 0x10;

// Works on a copy, so one valid record can serve several damaged cases.
Bytes With(Bytes record, size_t offset, uint8_t byte) {
  record.at(offset) = byte;
  return record;
}

// Data 1, then the extended header: flags, checksum, size.
Bytes Checksummed(uint8_t flags, uint8_t error) {
  Bytes record = NamedNvar("A", {1, flags, 0, 4, 0}, LAST_RECORD, EXTENDED);
  // Chooses the checksum byte, still 0 while summing, so that the size bytes and everything from
  // the attributes on add up to `error` modulo 256. An error of 0 is therefore a good checksum.
  record[record.size() - 3] = error - std::accumulate(record.begin() + 9, record.end(), record[4] + record[5]);
  return record;
}

TEST(NvarStore, GivesTheLatestValidValue) {
  const Bytes plain = NamedNvar("A", {1});
  const uint32_t size = plain.size();
  // Stands for "not found" and differs from the value in every case's store.
  const Bytes absent = {0xAB};
  // A link counts from its own record's start: 11 is a 10-byte header plus one data byte. GUID
  // indexes count 16-byte slots back from the store's end, so index 1 is VENDOR, before the zeros.
  // A link to an invalid record keeps the last valid value, but one to itself or out of the store
  // gives none.
  const struct {
    const char* what;
    Bytes store, expected;
  } cases[] = {
      {"plain", Join({NamedNvar("AB", {9}), plain}), {1}},
      {"wide name, indexed GUID",
       Join({NvarRecord(0x80, {1, 'A', 0, 0, 0, 2}), Bytes(8, 0xFF), ToBytes(::BytesOf(VENDOR)), Bytes(16)}),
       {2}},
      {"GUID index beyond the store", NvarRecord(0x82, {200, 'A', 0, 2}), absent},
      {"another GUID", With(plain, 10, 0), absent},
      {"chain",
       Join({NamedNvar("A", {1}, size), NvarRecord(DATA_ONLY, {2}, 11), NvarRecord(DATA_ONLY, {3, 4})}),
       {3, 4}},
      {"chain into an invalid record", Join({NamedNvar("A", {1}, size), With(NvarRecord(DATA_ONLY, {2}), 0, 0)}), {1}},
      {"chain onto itself", NamedNvar("A", {1}, 0), absent},
      {"chain out of the store", NamedNvar("A", {1}, size + 1), absent},
      {"deleted", With(plain, 9, 0x06), absent},
      {"after an invalid record", Join({With(NamedNvar("A", {9}), 0, 0), plain}), {1}},
      {"after an implausible size", Join({With(plain, 4, 10), plain}), absent},
      {"unterminated name", With(plain, size - 2, 'x'), absent},
      {"good checksum", Checksummed(1, 0), {1}},
      {"bad checksum", Checksummed(1, 1), absent},
      {"unchecked checksum", Checksummed(0, 1), {1}},
      {"extended header longer than the record", NamedNvar("A", {1, 0, 200, 0}, LAST_RECORD, EXTENDED), absent},
      {"empty", {}, absent},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToBytes(GetNvarVariable(c.store, u"A", VENDOR).value_or(absent)), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace settings
