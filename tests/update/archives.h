// Zip files for tests.
#pragma once

#include <zlib.h>

#include <string_view>

#include "platform/byte_writer.h"
#include "sandbox/bytes.h"

inline sandbox::Bytes MakeZip(std::string_view name, const sandbox::Bytes& contents) {
  uLongf size = compressBound(contents.size());
  sandbox::Bytes wrapped(size);
  compress(wrapped.data(), &size, contents.data(), contents.size());
  // zlib's own format is raw deflate between a 2-byte header and a 4-byte checksum.
  const ByteSpan deflated = ByteSpan(wrapped).subspan(2, size - 6);

  ByteWriter zip;
  zip.Write<uint32_t>(0x04034B50).Write<uint16_t>(20).Write<uint16_t>(0).Write<uint16_t>(Z_DEFLATED).WriteZeroes(4);
  zip.Write<uint32_t>(crc32(0, contents.data(), contents.size()));
  zip.Write<uint32_t>(deflated.size()).Write<uint32_t>(contents.size()).Write<uint16_t>(name.size()).Write<uint16_t>(3);
  return zip.WriteBytes(BytesIn(name)).WriteZeroes(3).WriteBytes(deflated).Take();
}
