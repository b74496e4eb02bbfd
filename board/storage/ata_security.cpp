/*
 * Imitates the password and erase commands of a SATA drive. The port's method table leads to two
 * static entries that check the shape of a request and pass it to Execute, which keeps the
 * security state in the identify words, so a later identify shows each change. An accepted erase
 * goes on to Wipe, which overwrites the media.
 */
#include "board/storage/ata_security.h"

#include <algorithm>
#include <cstring>

#include "engine/support/print.h"
#include "platform/pool.h"

namespace board {

SecureSataDrive::SecureSataDrive(uint8_t portIndex, const AtaIdentifyWords& description, EFI_BLOCK_IO_PROTOCOL* media)
    : SataPort{.index = portIndex, .deviceType = DEVICE_READY, .kind = KIND_DISK}, words(description), media_(media) {
  struct Entries {
    static EFI_STATUS EFIAPI Data(SataPort* port, AtaCommandBlock* block, AtaDirection direction) {
      // Identify is the one command here that reads from the drive; the others that carry data
      // send a security block to it.
      const AtaDirection expected = block->command == ATA_IDENTIFY_DEVICE ? ATA_DATA_IN : ATA_DATA_OUT;
      if (direction != expected || block->length != sizeof(AtaSecurityBlock)) return EFI_INVALID_PARAMETER;
      return static_cast<SecureSataDrive*>(port)->Execute(block->command, block->buffer);
    }
    static EFI_STATUS EFIAPI NonData(SataPort* port, AtaCommandBlock* block, UINTN blockSize) {
      if (block->command != ATA_SECURITY_ERASE_PREPARE || blockSize != sizeof(*block)) return EFI_INVALID_PARAMETER;
      return static_cast<SecureSataDrive*>(port)->Execute(block->command, nullptr);
    }
  };
  static constexpr SataPortMethods METHODS = {.DataCommand = Entries::Data, .NonDataCommand = Entries::NonData};
  methods = &METHODS;
}

EFI_STATUS SecureSataDrive::Execute(AtaCommand command, void* data) {
  // The preparation is used up by whatever command comes next, even an identify or a failed one,
  // so an erase must follow it directly.
  const bool prepared = std::exchange(prepared_, false);
  if (command == ATA_IDENTIFY_DEVICE) {
    std::memcpy(data, words.data(), sizeof(words));
    return EFI_SUCCESS;
  }
  DebugPrint("board: ATA command %02X on port %d\n", command, index);
  uint16_t& security = words[ATA_WORD_SECURITY];
  // Identify has been answered above, so a frozen drive can still describe itself.
  if (!(security & ATA_SECURITY_SUPPORTED) || (security & ATA_SECURITY_FROZEN)) return EFI_DEVICE_ERROR;
  const bool locked = security & ATA_SECURITY_LOCKED;
  const auto* given = static_cast<const AtaSecurityBlock*>(data);
  // Once the password is disabled the stored one no longer counts, although it is not cleared.
  const bool accepted = given && (security & ATA_SECURITY_ENABLED) && given->password == password;

  if (command == ATA_SECURITY_ERASE_PREPARE) {
    prepared_ = true;
  } else if (command == ATA_SECURITY_SET_PASSWORD && !locked) {
    password = given->password;
    security |= ATA_SECURITY_ENABLED;
  } else if (command == ATA_SECURITY_DISABLE_PASSWORD && accepted && !locked) {
    security &= ~ATA_SECURITY_ENABLED;
  } else if (command == ATA_SECURITY_ERASE_UNIT && accepted && prepared && !IsError(Wipe())) {
    security &= ~(ATA_SECURITY_ENABLED | ATA_SECURITY_LOCKED);
  } else {
    return EFI_DEVICE_ERROR;
  }
  return EFI_SUCCESS;
}

EFI_STATUS SecureSataDrive::Wipe() {
  constexpr uint64_t BLOCKS_AT_ONCE = 2048;
  if (!media_) return EFI_SUCCESS;
  const EFI_BLOCK_IO_MEDIA& media = *media_->Media;
  PoolBuffer zeroes = PoolBuffer::Zeroed(BLOCKS_AT_ONCE * media.BlockSize);
  if (!zeroes) return EFI_OUT_OF_RESOURCES;
  // LastBlock is itself a valid block. With LastBlock = 4999 the writes cover 2048, 2048 and 5000
  // - 4096 = 904 blocks.
  for (uint64_t block = 0; block <= media.LastBlock; block += BLOCKS_AT_ONCE) {
    const uint64_t size = std::min(BLOCKS_AT_ONCE, media.LastBlock + 1 - block) * media.BlockSize;
    const EFI_STATUS status = media_->WriteBlocks(media_, media.MediaId, block, size, zeroes.data());
    if (IsError(status)) return status;
  }
  // A failed flush fails the erase as well.
  return media_->FlushBlocks(media_);
}

}  // namespace board
