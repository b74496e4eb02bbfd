/*
 * Searches firmware images for the update driver, in images assembled byte by byte from the
 * builders in `images`. The fixture installs fake decoders, and DriverIn runs the search and gives
 * back a copy of the code found, or nothing on an error. One test lists wrappings that must all
 * lead to the same CODE, and its counterpart lists damaged images that must all lead to nothing.
 * The last test checks how long a found file stays valid.
 */
#include "update/firmware_image.h"

#include <gtest/gtest.h>

#include "platform/uefi/section_decoders.h"
#include "sandbox/machine.h"
#include "update/images.h"
#include "update/update_settings.h"

namespace {

using namespace images;

const Bytes CODE = {'M', 'Z', 1, 2, 3};
constexpr uint8_t STORED = 0, STANDARD = 1, LZMA = 2;
// A file header is 24 bytes, with its 3-byte little-endian size at offset 20. Its first section
// follows directly, and that section's size is likewise its first three bytes.
constexpr size_t FIRST_FILE_SIZE_AT = VOLUME_HEADER_SIZE + 20;
constexpr size_t FIRST_SECTION_AT = VOLUME_HEADER_SIZE + 24;

// The stand-ins for the platform's two decoders reverse the bytes.
Bytes Reversed(ByteSpan bytes) { return Bytes(bytes.rbegin(), bytes.rend()); }

// Reversing keeps the length, so the expanded size equals the source size.
EFI_STATUS EFIAPI GetInfo(EFI_DECOMPRESS_PROTOCOL*, const void*, uint32_t size, uint32_t* expanded, uint32_t* scratch) {
  *expanded = size;
  *scratch = 16;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Decompress(EFI_DECOMPRESS_PROTOCOL*, const void* source, uint32_t size, void* destination, uint32_t,
                             void*, uint32_t) {
  std::ranges::copy(Reversed({static_cast<const uint8_t*>(source), size}), static_cast<uint8_t*>(destination));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Extract(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* section, void** output, UINTN* size,
                          uint32_t*) {
  // Only the low byte of the section's size is read, so a guided section must stay under 256 bytes
  // here. The wrapped `pe` makes 24 + 9 = 33, which leaves 9 bytes of data. The caller takes over
  // the pool buffer that is released into `output`.
  const auto* bytes = static_cast<const uint8_t*>(section);
  *size = bytes[0] - 24;
  *output = PoolBuffer::CopyOf(Reversed({bytes + 24, *size})).Release();
  return EFI_SUCCESS;
}

Bytes Guided(const EFI_GUID& guid, const Bytes& data) {
  // The 32-bit 24 fills two 16-bit fields at once: a data offset of 24, which is the 4-byte
  // section header, the GUID and these four bytes, and attributes of 0.
  return Section(EFI_SECTION_GUID_DEFINED, Join({Raw(guid), Raw<uint32_t>(24), Reversed(data)}));
}

Bytes InDriverFile(const Bytes& sections) { return Volume({File(DRIVER_FILE, DRIVER, sections)}); }

// Each call adds a volume, a file and an LZMA section, so the search must expand once more for
// each level.
Bytes Nested(const Bytes& volume) {
  return Volume(
      {File(OTHER_FILE, VOLUME_IMAGE, Compressed(LZMA, Lzma(Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume))))});
}

// Works on its own copy, so one good image can serve for several damaged ones. The patch must fit
// inside the bytes, as nothing grows.
Bytes Patched(Bytes bytes, size_t offset, const Bytes& patch) {
  std::ranges::copy(patch, bytes.begin() + offset);
  return bytes;
}

struct FirmwareImage : testing::Test {
  FirmwareImage() {
    machine.Install(decompressor.GUID, &decompressor);
    machine.Install(SECTION_DECODERS[0], &extractor);
    // The extractor also answers to a GUID that is not among the section decoders. The search must
    // then refuse that GUID by its own list, and not merely because no such protocol was found.
    machine.Install(OTHER_FILE, &extractor);
  }

  static std::optional<Bytes> DriverIn(const Bytes& image) {
    ImagePart section;
    if (IsError(FindUpdateDriver(image, section))) return std::nullopt;
    const ByteSpan code = SectionData(section.bytes);
    // Copied out because `section` may be what keeps an expanded buffer alive, and it ends with
    // this function.
    return Bytes(code.begin(), code.end());
  }

  sandbox::Machine machine;
  EFI_DECOMPRESS_PROTOCOL decompressor = {GetInfo, Decompress};
  EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL extractor = {Extract};
  const Bytes pe = Section(EFI_SECTION_PE32, CODE);
  const Bytes plain = VolumeWithDriver(CODE);
};

TEST_F(FirmwareImage, TheDriverIsFoundHoweverItIsWrapped) {
  const std::pair<const char*, Bytes> cases[] = {
      {"raw volume", plain},
      {"capsule", Capsule(plain)},
      {"at the very end, after filler and a volume", Join({Bytes(5 * 4096), Volume({}), Bytes(4096), plain})},
      {"after odd sizes", Volume({File(OTHER_FILE, DRIVER, Bytes(3)),
                                  File(DRIVER_FILE, DRIVER, Join({Section(EFI_SECTION_RAW, {1}), pe}, 4))})},
      {"32-bit size", InDriverFile(LargeSection(EFI_SECTION_PE32, CODE))},
      {"stored", InDriverFile(Compressed(STORED, pe))},
      {"standard compression", InDriverFile(Compressed(STANDARD, Reversed(pe)))},
      {"GUID-defined", InDriverFile(Guided(SECTION_DECODERS[0], pe))},
      {"after a section that does not expand", InDriverFile(Join({Compressed(LZMA, Bytes(12)), pe}, 4))},
      {"LZMA in LZMA in LZMA", Nested(Nested(InDriverFile(Compressed(LZMA, Lzma(pe)))))},
      {"a dictionary of 4 GiB", InDriverFile(Compressed(LZMA, Patched(Lzma(pe), 1, Raw(UINT32_MAX))))},
  };
  // The usage is compared after all the cases, so an expansion buffer that any of them left behind
  // would show.
  const auto before = machine.Pool().Usage();
  for (const auto& [name, image] : cases) EXPECT_EQ(DriverIn(image), CODE) << name;
  EXPECT_EQ(machine.Pool().Usage(), before);
}

TEST_F(FirmwareImage, MalformedImagesAreRefused) {
  Bytes deep = pe;
  // Each wrapper is well formed in itself, so it is the depth that must be refused, before the
  // search runs out of stack.
  for (int level = 0; level < 1000; ++level) deep = Compressed(STORED, deep);
  const Bytes stream = Lzma(pe);
  // An LZMA stream starts with a properties byte, a 4-byte dictionary size and an 8-byte expanded
  // size. Properties must be below 9 * 5 * 5 = 225. Byte 9 is the fifth of the expanded size, so a
  // 1 there adds 4 GiB, and 0xC0 in byte 8 adds 3 GiB.
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"volume off a boundary", Join({Bytes(8), plain})},
      {"capsule of another size", Join({Capsule(plain), Bytes(1)})},
      {"capsule offset beyond the end", Patched(Capsule(plain), 28, Raw<uint16_t>(0xFFFF))},
      {"volume cut short", Bytes(plain.begin(), plain.end() - 1)},
      {"volume of size 0", Patched(plain, 32, Bytes(8))},
      {"file of size 0", Patched(Volume({File(OTHER_FILE, DRIVER, {})}), FIRST_FILE_SIZE_AT, Bytes(3))},
      {"file beyond its volume", Patched(plain, FIRST_FILE_SIZE_AT, {0, 0, 1})},
      {"section of size 0", InDriverFile(Join({Bytes(4), pe}))},
      {"section beyond its file", Patched(plain, FIRST_SECTION_AT, {0x40})},
      {"after an erased file", Volume({File(OTHER_FILE, DRIVER, {}, 0xFF), File(DRIVER_FILE, DRIVER, pe)})},
      {"raw file", Volume({File(DRIVER_FILE, 0x01, pe)})},
      {"endless nesting", InDriverFile(deep)},
      {"the GUID of some other protocol", InDriverFile(Guided(OTHER_FILE, pe))},
      {"LZMA properties", InDriverFile(Compressed(LZMA, Patched(stream, 0, {225})))},
      {"LZMA of 4 GiB", InDriverFile(Compressed(LZMA, Patched(stream, 9, {1})))},
      {"LZMA of 3 GiB", InDriverFile(Compressed(LZMA, Patched(stream, 8, {0xC0})))},
      {"LZMA cut short", InDriverFile(Compressed(LZMA, Bytes(stream.begin(), stream.begin() + 20)))},
  };
  for (const auto& [name, image] : cases) EXPECT_EQ(DriverIn(image), std::nullopt) << name;
}

TEST_F(FirmwareImage, AFileOutlivesTheExpansionsAroundIt) {
  ImagePart file;
  // The file lies two LZMA expansions deep, so `file` must keep the inner buffer after the search
  // has returned.
  ASSERT_EQ(FindFfsFile(Nested(Nested(plain)), DRIVER_FILE, file), EFI_SUCCESS);
  EXPECT_EQ(Bytes(file.bytes.begin(), file.bytes.end()), File(DRIVER_FILE, DRIVER, pe));
}

}  // namespace
