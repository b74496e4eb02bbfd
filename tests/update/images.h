// Builds firmware images from the inside out.
#pragma once

#include <lzma.h>

#include "platform/uefi/firmware_update.h"
#include "platform/uefi/firmware_volume.h"
#include "sandbox/bytes.h"

namespace images {

using sandbox::Bytes;

constexpr EFI_GUID DRIVER_FILE = Guid("97AF1D95-203C-42DE-8D6B-D13EB7E5A55A");
constexpr EFI_GUID OTHER_FILE = Guid("11111111-2222-3333-4444-555555555555");
constexpr uint8_t DRIVER = 0x07;
constexpr uint8_t VOLUME_IMAGE = 0x0B;
constexpr size_t VOLUME_HEADER_SIZE = 72;

template <typename T>
Bytes Raw(const T& value) {
  const auto* first = reinterpret_cast<const uint8_t*>(&value);
  return Bytes(first, first + sizeof(T));
}

inline Bytes Join(std::initializer_list<Bytes> parts, size_t alignment = 1) {
  Bytes joined;
  for (const Bytes& part : parts) {
    joined.resize((joined.size() + alignment - 1) / alignment * alignment, 0xFF);
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

inline Bytes Section(uint8_t type, const Bytes& data) {
  return Join({Raw<uint32_t>(type << 24 | (data.size() + 4)), data});
}

inline Bytes LargeSection(uint8_t type, const Bytes& data) {
  return Join({Raw<uint32_t>(type << 24 | 0xFFFFFF), Raw<uint32_t>(data.size() + 8), data});
}

inline Bytes Compressed(uint8_t method, const Bytes& data) {
  return Section(EFI_SECTION_COMPRESSION, Join({Raw<uint32_t>(0), {method}, data}));
}

inline Bytes Lzma(const Bytes& data) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 1);
  lzma_stream encoder = {};
  Bytes stream(data.size() + 256);
  if (lzma_alone_encoder(&encoder, &options) != LZMA_OK) return {};
  encoder.next_in = data.data();
  encoder.avail_in = data.size();
  encoder.next_out = stream.data();
  encoder.avail_out = stream.size();
  stream.resize(lzma_code(&encoder, LZMA_FINISH) == LZMA_STREAM_END ? encoder.total_out : 0);
  lzma_end(&encoder);
  std::ranges::copy(Raw<uint64_t>(data.size()), stream.begin() + 5);
  return stream;
}

inline Bytes File(const EFI_GUID& name, uint8_t type, const Bytes& sections, uint8_t state = 0xF8) {
  return Join({Raw(name), {0, 0, type, 0}, Raw<uint32_t>(state << 24 | (sections.size() + 24)), sections});
}

inline Bytes Volume(std::initializer_list<Bytes> files) {
  const Bytes body = Join(files, 8);
  const size_t size = (VOLUME_HEADER_SIZE + body.size() + 4095) / 4096 * 4096;
  Bytes volume = Join({Bytes(32),
                       Raw<uint64_t>(size),
                       {'_', 'F', 'V', 'H'},
                       Bytes(4),
                       Raw<uint16_t>(VOLUME_HEADER_SIZE),
                       Bytes(22),
                       body});
  volume.resize(size, 0xFF);
  return volume;
}

inline Bytes VolumeWithDriver(const Bytes& code) {
  return Volume({File(DRIVER_FILE, DRIVER, Section(EFI_SECTION_PE32, code))});
}

// The volumes start off a 4 KiB boundary, so that they are found only through the header.
inline Bytes Capsule(const Bytes& volumes) {
  constexpr uint16_t HEADER_SIZE = 32;
  const FirmwareCapsuleHeader header = {FirmwareCapsuleHeader::FW_IMAGE_CAPSULE_GUID, HEADER_SIZE, 0,
                                        static_cast<uint32_t>(HEADER_SIZE + volumes.size())};
  return Join({Raw(header), Raw(HEADER_SIZE), Bytes(2), volumes});
}

}  // namespace images
