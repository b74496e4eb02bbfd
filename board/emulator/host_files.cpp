#include "board/emulator/host_files.h"

#include "engine/support/strings.h"
#include "platform/byte_reader.h"
#include "platform/runtime/ports.h"

namespace board {
namespace {

constexpr uint16_t DMA_ADDRESS_HIGH_PORT = 0x514;
constexpr uint16_t DMA_ADDRESS_LOW_PORT = 0x518;
constexpr uint32_t DMA_READ = 0x02;
constexpr uint32_t DMA_SELECT = 0x08;
constexpr uint16_t DIRECTORY_ITEM = 0x19;
constexpr size_t NAME_SIZE = 56;
constexpr size_t DIRECTORY_ENTRY_SIZE = 8 + NAME_SIZE;

// Big-endian, like all that this device reads and writes. It clears `control` when it has succeeded.
struct DmaRequest {
  uint32_t control;
  uint32_t length;
  uint64_t address;
};

PoolBuffer ReadItem(uint16_t item, uint32_t size) {
  PoolBuffer buffer = PoolBuffer::Zeroed(size);
  if (!buffer) return {};
  volatile DmaRequest request = {__builtin_bswap32(uint32_t{item} << 16 | DMA_SELECT | DMA_READ),
                                 __builtin_bswap32(size),
                                 __builtin_bswap64(reinterpret_cast<uintptr_t>(buffer.data()))};
  const auto address = reinterpret_cast<uintptr_t>(&request);
  WritePort(DMA_ADDRESS_HIGH_PORT, __builtin_bswap32(address >> 32));
  WritePort(DMA_ADDRESS_LOW_PORT, __builtin_bswap32(address));
  return request.control == 0 ? std::move(buffer) : PoolBuffer();
}

}  // namespace

PoolBuffer ReadHostFile(std::string_view name) {
  const auto count = ByteReader(ReadItem(DIRECTORY_ITEM, sizeof(uint32_t))).ReadBigEndian<uint32_t>();
  const PoolBuffer directory = ReadItem(DIRECTORY_ITEM, sizeof(count) + count * DIRECTORY_ENTRY_SIZE);
  ByteReader reader(directory);
  for (reader.Skip(sizeof(count)); !reader.AtEnd();) {
    const auto size = reader.ReadBigEndian<uint32_t>();
    const auto item = reader.ReadBigEndian<uint16_t>();
    reader.Skip(sizeof(uint16_t));
    if (AsciiFromBytes(reader.ReadBytes(NAME_SIZE)) == name) return ReadItem(item, size);
  }
  return {};
}

}  // namespace board
