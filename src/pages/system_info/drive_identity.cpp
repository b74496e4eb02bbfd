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

std::u16string CapacityText(uint64_t bytes) {
  constexpr uint64_t TENTH = 100'000'000;
  return Format(u"%ld.%dGB", bytes / TENTH / 10, bytes / TENTH % 10);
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
