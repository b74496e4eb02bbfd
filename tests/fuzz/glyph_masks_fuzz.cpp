// Any bytes as the european font's built glyphs, stamped as made from that font and whole, so that they get past the
// checks of the header: the sample's glyphs looked up at sizes that the file may hold, drawn in, and let go.
#include <cstring>
#include <memory>

#include "gui/text/font_table.h"
#include "kit/canvas.h"
#include "kit/glyph_masks.h"
#include "kit/typeface.h"
#include "platform/fv_file.h"
#include "sandbox/lasting_machine.h"

namespace {

// Characters that the file may or may not hold, one that the font lacks, and a space.
constexpr char16_t SAMPLE[] = u"Ag \u00b0\u00e9\u4e2d";
constexpr float TEXT_SIZES[] = {4, 12, 13, 32};  // the corpus holds the first

// The font's length and CRC-32, then the file's own, as the tool writes them.
void Stamp(PoolBuffer& file, ByteSpan font) {
  if (file.size() < sizeof(kit::GlyphMaskHeader)) return;
  kit::GlyphMaskHeader header;
  std::memcpy(&header, file.data(), sizeof(header));
  header.fontLength = static_cast<uint32_t>(font.size());
  header.fontCrc = kit::Crc32(font);
  header.fileCrc = kit::Crc32(ByteSpan(file).subspan(kit::GLYPH_MASK_CHECKED_FROM));
  std::memcpy(file.data(), &header, sizeof(header));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sandbox::LastingMachine();
  PoolBuffer font, file = PoolBuffer::CopyOf(std::span(data, size));
  if (IsError(ReadFvFileSection(GuiFontFile1Guid, font))) return 0;
  Stamp(file, font);
  const std::unique_ptr<kit::Typeface> face = kit::Typeface::Open(std::make_unique<kit::MemoryStream>(std::move(font)));
  if (!face || !face->UseGlyphMasks(std::move(file))) return 0;
  kit::Bitmap screen(48, 24);
  kit::Canvas canvas(screen);
  for (const float textSize : TEXT_SIZES) {
    canvas.DrawText(SAMPLE, {-3, 20}, {.antiAlias = true, .typeface = face.get(), .textSize = textSize});
  }
  return 0;
}
