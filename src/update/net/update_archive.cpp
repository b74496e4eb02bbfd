#include "update/net/update_archive.h"

#include <zlib.h>

#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"

namespace {

constexpr size_t MAX_NAME_LENGTH = 127;

struct [[gnu::packed]] LocalFileHeader {
  uint32_t signature;
  uint16_t versionNeeded;
  uint16_t flags;
  uint16_t method;
  uint16_t time;
  uint16_t date;
  uint32_t crc;
  uint32_t compressedSize;
  uint32_t size;
  uint16_t nameLength;
  uint16_t extraLength;
};
static_assert(sizeof(LocalFileHeader) == 30);

// Empty when the path does not end in a file's name.
std::u16string FileNameOf(ByteSpan path) {
  const std::string text = AsciiFromBytes(path);
  const std::string name = text.substr(text.find_last_of("/\\:") + 1, MAX_NAME_LENGTH);
  if (name.find_first_not_of(". ") == std::string::npos) return {};
  return AsciiToUnicodeDup(name);
}

// The stream must use up its input and fill the output, both exactly.
EFI_STATUS InflateRaw(ByteSpan input, MutableByteSpan output) {
  z_stream stream = {};
  stream.next_in = const_cast<uint8_t*>(input.data());
  stream.avail_in = input.size();
  stream.next_out = output.data();
  stream.avail_out = output.size();
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return EFI_OUT_OF_RESOURCES;
  const bool whole = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_in == 0 && stream.avail_out == 0;
  inflateEnd(&stream);
  return whole ? EFI_SUCCESS : EFI_CRC_ERROR;
}

}  // namespace

EFI_STATUS UnzipRom(ByteSpan archive, ArchiveEntry& entry) {
  ByteReader reader(archive);
  const auto header = reader.Read<LocalFileHeader>();
  std::u16string name = FileNameOf(reader.ReadBytes(header.nameLength));
  reader.Skip(header.extraLength);
  const ByteSpan compressed = reader.ReadBytes(header.compressedSize);
  if (reader.Failed() || name.empty() || header.size == 0 || header.size > MAX_UPDATE_SIZE) return EFI_CRC_ERROR;

  PoolBuffer data = PoolBuffer::Zeroed(header.size);
  if (!data) return EFI_OUT_OF_RESOURCES;
  if (const EFI_STATUS status = InflateRaw(compressed, data); IsError(status)) return status;

  uint32_t crc = 0;
  if (IsError(BootServices()->CalculateCrc32(data.data(), data.size(), &crc)) || crc != header.crc) {
    DebugPrint("Check CRC32 error: %x != %x\n", uint32_t{header.crc}, crc);
    return EFI_CRC_ERROR;
  }
  DebugPrint("Check CRC32 ok!!\n");
  entry = {std::move(name), std::move(data)};
  return EFI_SUCCESS;
}
