// Usage: make_glyph_masks FONT OUTPUT SIZE...
//
// Rasterises the printable ASCII characters and Latin-1 symbols that FONT has at each text SIZE in pixels, through the
// kit's own glyph path and the FreeType that the driver is built from, and writes them as a glyph mask file (see
// src/kit/glyph_masks.h). The hinting programs and the rasteriser compute in integers, so the driver makes the very
// same masks from the same font.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "kit/glyph_cache.h"
#include "kit/glyph_masks.h"
#include "kit/typeface.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"

namespace {

// The kit takes its memory from the boot-services pool; here that is the C library's heap.
EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE, UINTN size, void** block) {
  *block = std::malloc(size != 0 ? size : 1);
  return *block != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI FreePool(void* block) {
  std::free(block);
  return EFI_SUCCESS;
}

EFI_BOOT_SERVICES bootServices = {.AllocatePool = AllocatePool, .FreePool = FreePool};
EFI_SYSTEM_TABLE systemTable = {.BootServices = &bootServices};

struct CharacterRange {
  char32_t first, last;
};
// The letters of other languages are left out: they would more than double the file, and English has none.
constexpr CharacterRange CHARACTERS[] = {{0x20, 0x7E}, {0xA0, 0xBF}};

[[noreturn]] void Fail(const char* what, const char* path) {
  std::fprintf(stderr, "make_glyph_masks: %s: %s\n", path, what);
  std::exit(1);
}

std::vector<uint8_t> ReadFile(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) Fail("cannot be read", path);
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  for (size_t count; (count = std::fread(buffer, 1, sizeof(buffer), file)) > 0;) {
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  std::fclose(file);
  return bytes;
}

template <typename Narrow, typename Wide>
Narrow Narrowed(Wide value, const char* path) {
  if (value < std::numeric_limits<Narrow>::min() || value > std::numeric_limits<Narrow>::max()) {
    Fail("a glyph is too large for the file's fields", path);
  }
  return static_cast<Narrow>(value);
}

// The entries and coverage of one size, with offsets from their own start.
std::vector<uint8_t> MakeStrike(kit::Typeface& face, int size, const char* path, uint32_t& glyphCount) {
  std::vector<kit::Glyph> glyphs;
  std::vector<char32_t> codePoints;
  for (const CharacterRange& range : CHARACTERS) {
    for (char32_t codePoint = range.first; codePoint <= range.last; ++codePoint) {
      if (!face.HasCharacter(codePoint)) continue;
      codePoints.push_back(codePoint);
      glyphs.push_back(kit::RenderGlyph(codePoint, {.typeface = &face, .textSize = static_cast<float>(size)}));
    }
  }
  glyphCount = static_cast<uint32_t>(glyphs.size());
  ByteWriter entries, coverage;
  size_t offset = glyphs.size() * sizeof(kit::GlyphMaskEntry);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const kit::Mask& mask = glyphs[i].mask;
    const kit::IntRect& bounds = mask.Bounds();
    entries.Write(kit::GlyphMaskEntry{.codePoint = codePoints[i],
                                      .advance = glyphs[i].advance,
                                      .leftDelta = Narrowed<int16_t>(glyphs[i].leftDelta, path),
                                      .rightDelta = Narrowed<int16_t>(glyphs[i].rightDelta, path),
                                      .left = Narrowed<int16_t>(bounds.left, path),
                                      .top = Narrowed<int16_t>(bounds.top, path),
                                      .width = Narrowed<uint16_t>(bounds.Width(), path),
                                      .height = Narrowed<uint16_t>(bounds.Height(), path),
                                      .coverageOffset = Narrowed<uint32_t>(offset, path)});
    for (int y = bounds.top; y < bounds.bottom; ++y)
      coverage.WriteBytes({mask.At(bounds.left, y), size_t(bounds.Width())});
    offset += size_t(bounds.Width()) * bounds.Height();
  }
  std::vector<uint8_t> strike = entries.Take();
  const std::vector<uint8_t> rows = coverage.Take();
  strike.insert(strike.end(), rows.begin(), rows.end());
  return strike;
}

}  // namespace

EFI_SYSTEM_TABLE* SystemTable() { return &systemTable; }

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: make_glyph_masks FONT OUTPUT SIZE...", argv[0]);
  const char* fontPath = argv[1];
  const std::vector<uint8_t> font = ReadFile(fontPath);
  std::unique_ptr<kit::Typeface> face =
      kit::Typeface::Open(std::make_unique<kit::MemoryStream>(PoolBuffer::CopyOf(font)));
  if (!face) Fail("not a scalable font", fontPath);

  const uint32_t strikeCount = static_cast<uint32_t>(argc - 3);
  ByteWriter file;
  file.Write(kit::GlyphMaskHeader{.magic = kit::GLYPH_MASK_MAGIC,
                                  .version = kit::GLYPH_MASK_VERSION,
                                  .fontLength = Narrowed<uint32_t>(font.size(), fontPath),
                                  .fontCrc = kit::Crc32(font),
                                  .fileCrc = 0,  // filled in below
                                  .strikeCount = strikeCount});
  std::vector<uint8_t> strikes;
  size_t offset = sizeof(kit::GlyphMaskHeader) + strikeCount * sizeof(kit::GlyphMaskStrike);
  for (int argument = 3; argument < argc; ++argument) {
    const int size = std::atoi(argv[argument]);
    if (size <= 0) Fail("a size must be a whole number of pixels", argv[argument]);
    uint32_t glyphCount = 0;
    const std::vector<uint8_t> strike = MakeStrike(*face, size, fontPath, glyphCount);
    file.Write(kit::GlyphMaskStrike{.size = static_cast<uint32_t>(kit::GlyphCacheSize(static_cast<float>(size))),
                                    .offset = Narrowed<uint32_t>(offset, fontPath),
                                    .length = Narrowed<uint32_t>(strike.size(), fontPath),
                                    .glyphCount = glyphCount});
    strikes.insert(strikes.end(), strike.begin(), strike.end());
    offset += strike.size();
  }
  file.WriteBytes(strikes);
  face.reset();
  kit::ReleaseSystemTypefaces();

  std::vector<uint8_t> bytes = file.Take();
  const uint32_t fileCrc = kit::Crc32(ByteSpan(bytes).subspan(kit::GLYPH_MASK_CHECKED_FROM));
  std::memcpy(bytes.data() + offsetof(kit::GlyphMaskHeader, fileCrc), &fileCrc, sizeof(fileCrc));
  std::FILE* output = std::fopen(argv[2], "wb");
  if (output == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), output) != bytes.size() ||
      std::fclose(output) != 0) {
    Fail("cannot be written", argv[2]);
  }
  return 0;
}
