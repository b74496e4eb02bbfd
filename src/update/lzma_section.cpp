#include "update/lzma_section.h"

#include <lzma.h>

#include "platform/byte_reader.h"
#include "platform/scope_exit.h"

namespace {

constexpr uint8_t PROPERTY_COMBINATIONS = 9 * 5 * 5;

#pragma pack(push, 1)
struct LzmaHeader {
  uint8_t properties;
  uint32_t dictionarySize;
  uint64_t expandedSize;
};
#pragma pack(pop)
static_assert(sizeof(LzmaHeader) == 13);

lzma_ret Feed(lzma_stream& decoder, ByteSpan input) {
  decoder.next_in = input.data();
  decoder.avail_in = input.size();
  return lzma_code(&decoder, LZMA_RUN);
}

}  // namespace

std::optional<uint32_t> LzmaExpandedSize(ByteSpan stream) {
  ByteReader reader(stream);
  const auto header = reader.Read<LzmaHeader>();
  if (reader.Failed() || header.properties >= PROPERTY_COMBINATIONS || header.expandedSize > UINT32_MAX) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(header.expandedSize);
}

EFI_STATUS LzmaSectionDecompress(ByteSpan stream, MutableByteSpan destination) {
  const std::optional<uint32_t> size = LzmaExpandedSize(stream);
  if (!size || *size > destination.size()) return EFI_INVALID_PARAMETER;
  // The decoder allocates whatever dictionary the header asks for, but no match reaches back beyond the output.
  auto header = ReadAt<LzmaHeader>(stream, 0);
  if (header.dictionarySize > *size) header.dictionarySize = *size;

  lzma_stream decoder = {};
  const ScopeExit release([&] { lzma_end(&decoder); });
  if (lzma_alone_decoder(&decoder, UINT64_MAX) != LZMA_OK) return EFI_INVALID_PARAMETER;
  decoder.next_out = destination.data();
  decoder.avail_out = *size;
  if (Feed(decoder, BytesOf(header)) != LZMA_OK) return EFI_INVALID_PARAMETER;
  const lzma_ret result = Feed(decoder, stream.subspan(sizeof(header)));
  const bool complete = (result == LZMA_OK || result == LZMA_STREAM_END) && decoder.avail_out == 0;
  return complete ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}
