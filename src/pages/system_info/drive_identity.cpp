#include "pages/system_info/drive_identity.h"

#include "engine/support/print.h"
#include "platform/byte_reader.h"

namespace {

constexpr size_t WORD_GENERAL = 0;
constexpr size_t WORD_MODEL = 27;
constexpr size_t MODEL_BYTES = 40;
constexpr size_t WORD_SECTORS_28 = 60;
constexpr size_t WORD_COMMAND_SETS = 83;
constexpr size_t WORD_SECTORS_48 = 100;
constexpr size_t WORD_SECTOR_INFO = 106;
constexpr size_t WORD_SECTOR_WORDS = 117;

}  // namespace

std::u16string ModelText(ByteSpan ascii) {
  std::u16string text;
  for (const uint8_t byte : ascii) text += byte > ' ' && byte <= '~' ? char16_t{byte} : u' ';
  text.erase(text.find_last_not_of(u' ') + 1);
  return text;
}

// Binary and cut, as the boot list measures drives, so that one drive reads the same number everywhere. Below a
// gigabyte a tenth is too coarse, and a small drive would read as none at all.
std::u16string CapacityText(uint64_t bytes) {
  constexpr unsigned MEGABYTE_SHIFT = 20;
  constexpr uint64_t MEGABYTES_PER_GIGABYTE = 1024;
  const uint64_t megabytes = bytes >> MEGABYTE_SHIFT;
  if (megabytes < MEGABYTES_PER_GIGABYTE) return Format(u"%ldMB", megabytes);
  const uint64_t tenths = megabytes * 10 / MEGABYTES_PER_GIGABYTE;
  return Format(u"%ld.%dGB", tenths / 10, tenths % 10);
}

std::u16string AtaModel(const AtaIdentifyWords& words) {
  // Each word holds two characters, the first in its high byte.
  uint8_t model[MODEL_BYTES];
  for (size_t i = 0; i < sizeof(model); ++i) model[i] = BytesOf(words)[(2 * WORD_MODEL + i) ^ 1];
  return ModelText(model);
}

bool IsAtaPacketDevice(const AtaIdentifyWords& words) {
  constexpr uint16_t PACKET_DEVICE = 1 << 15;
  return words[WORD_GENERAL] & PACKET_DEVICE;
}

uint64_t AtaCapacity(const AtaIdentifyWords& words) {
  constexpr uint16_t ADDRESSES_48_BIT = 1 << 10;
  constexpr uint16_t SECTOR_INFO_MASK = 0xD000, VALID_AND_LONG_SECTORS = 0x5000;
  constexpr uint64_t USUAL_SECTOR_SIZE = 512;
  const ByteSpan bytes = BytesOf(words);
  if (!(words[WORD_COMMAND_SETS] & ADDRESSES_48_BIT)) {
    return ReadAt<uint32_t>(bytes, 2 * WORD_SECTORS_28) * USUAL_SECTOR_SIZE;
  }
  const bool longSectors = (words[WORD_SECTOR_INFO] & SECTOR_INFO_MASK) == VALID_AND_LONG_SECTORS;
  const uint64_t size = longSectors ? uint64_t{2} * ReadAt<uint32_t>(bytes, 2 * WORD_SECTOR_WORDS) : USUAL_SECTOR_SIZE;
  return ReadAt<uint64_t>(bytes, 2 * WORD_SECTORS_48) * size;
}
