// The update driver that the virtual board's images carry; it writes the simulated flash. tools/pack_update.py fills
// in its manifest before it is signed, so that the signature covers the firmware too.
#include <mbedtls/sha256.h>

#include <array>

#include "board/emulator/flash_chip.h"
#include "board/emulator/host_files.h"
#include "engine/support/strings.h"
#include "platform/build_settings.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/firmware_update.h"

namespace {

constexpr size_t BLOCK_SIZE = 64 << 10;
// A real chip takes its time, too.
constexpr UINTN BLOCK_MICROSECONDS = 40'000;
constexpr uint32_t SUCCEEDED = 0;
constexpr uint32_t FAILED = 1;

using Digest = std::array<uint8_t, 32>;

struct Manifest {
  char marker[16];
  char model[32];
  char versionMajor[4];
  char versionMinor[4];
  char date[12];
  uint32_t firmwareSize;
  Digest firmwareDigest;
};
static_assert(sizeof(Manifest) == 104);

// Not const, and kept, or the compiler would take the zeroes for granted.
[[gnu::used]] Manifest manifest = {"UPDATE MANIFEST"};
uint32_t flags;
uint32_t remainingBlocks;
FirmwareUpdateInfo info = {.versionMajor = manifest.versionMajor,
                           .versionMinor = manifest.versionMinor,
                           .date = manifest.date,
                           .flags = &flags,
                           .remainingWork = &remainingBlocks,
                           .model = manifest.model,
                           .error = ""};

// The calls give no size, so the capsule header's is the bound: the firmware has to end before the volume with this
// driver, which follows it. Empty when the image cannot hold it.
ByteSpan FirmwareIn(const void* image) {
  const auto* start = static_cast<const uint8_t*>(image);
  ByteReader reader({start, sizeof(FirmwareCapsuleHeader) + sizeof(uint16_t)});
  const auto header = reader.Read<FirmwareCapsuleHeader>();
  const uint64_t offset = reader.Read<uint16_t>();
  if (header.CapsuleGuid != FirmwareCapsuleHeader::FW_IMAGE_CAPSULE_GUID || offset < reader.Position() ||
      offset + manifest.firmwareSize >= header.CapsuleImageSize) {
    return {};
  }
  return {start + offset, manifest.firmwareSize};
}

bool IsIntact(ByteSpan firmware) {
  Digest digest = {};
  return mbedtls_sha256_ret(firmware.data(), firmware.size(), digest.data(), 0) == 0 &&
         digest == manifest.firmwareDigest;
}

uint32_t Fail(const char* reason) {
  info.error = reason;
  return FAILED;
}

uint32_t EFIAPI Check(const void* image, FirmwareUpdateProtocol::Progress, uint32_t mode) {
  if (flags != FirmwareUpdateProtocol::FLAGS || mode != FirmwareUpdateProtocol::MODE) return Fail("Unknown request.");
  if (AsciiToUnicodeDup(manifest.model) != BOARD_MODEL) return Fail("The image is for another board.");
  const ByteSpan firmware = FirmwareIn(image);
  if (firmware.empty()) return Fail("The image holds no firmware.");
  if (!IsIntact(firmware)) return Fail("The image is damaged.");
  remainingBlocks = (manifest.firmwareSize + BLOCK_SIZE - 1) / BLOCK_SIZE;
  return SUCCEEDED;
}

uint32_t EFIAPI Flash(const void* image, FirmwareUpdateProtocol::Progress progress, uint32_t mode) {
  if (Check(image, progress, mode) != SUCCEEDED) return FAILED;
  const ByteSpan firmware = FirmwareIn(image);
  const MutableByteSpan chip = board::FindFlashChip();
  if (chip.size() < firmware.size()) return Fail("There is no flash that can hold the image.");
  if (board::ReadHostFile("opt/setupfront/write-protect")) return Fail("The flash is write-protected.");

  for (size_t offset = 0; offset < firmware.size(); offset += BLOCK_SIZE) {
    std::memcpy(&chip[offset], &firmware[offset], std::min(BLOCK_SIZE, firmware.size() - offset));
    BootServices()->Stall(BLOCK_MICROSECONDS);
    --remainingBlocks;
    progress();
  }
  return IsIntact(chip.first(firmware.size())) ? SUCCEEDED : Fail("The flash does not hold what was written.");
}

FirmwareUpdateProtocol protocol = {.UpdateInfo = &info, .Flash = Flash, .Check = Check};

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE image, EFI_SYSTEM_TABLE*) { return InstallProtocol(image, &protocol); }
