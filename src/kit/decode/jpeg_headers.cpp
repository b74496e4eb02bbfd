/*
 * Walks a JPEG's segments from the start-of-image marker to the start of the scan and gathers
 * size, sampling, tables and restart interval in one JpegPicture. Each segment is cut out by its
 * length and gets a reader of its own, so a parser cannot run into the next segment. Tables stay
 * spans into the file. What depends on several segments is checked once the scan is reached.
 */
#include "kit/decode/jpeg_headers.h"

#include <algorithm>
#include <numeric>

#include "kit/decode/picture_limits.h"
#include "platform/byte_reader.h"

namespace kit {
namespace {

enum Marker : uint16_t {
  BASELINE_FRAME = 0xFFC0,
  HUFFMAN_TABLES = 0xFFC4,
  FIRST_RESTART = 0xFFD0,
  LAST_RESTART = 0xFFD7,
  START_OF_IMAGE = 0xFFD8,
  START_OF_SCAN = 0xFFDA,
  QUANTIZATION_TABLES = 0xFFDB,
  RESTART_INTERVAL = 0xFFDD,
  APPLICATION_0 = 0xFFE0,
  COMMENT = 0xFFFE,
  FILL_BYTES = 0xFFFF,  // any number of 0xFF may stand before a marker
};

constexpr int COMPONENT_COUNT = 3;
constexpr int SAMPLE_BITS = 8;
constexpr uint8_t SAMPLED_1X1 = 0x11;
constexpr uint8_t SAMPLED_2X2 = 0x22;
constexpr uint8_t JFIF_IDENTIFIER[] = {'J', 'F', 'I', 'F', 0};

// Single bytes only, so there is no padding and three of these match nine bytes of the segment.
struct FrameComponent {
  uint8_t id;
  uint8_t sampling;
  uint8_t quantizationTable;
};

JpegTables* TablesWithId(JpegPicture& picture, int id) {
  return id == 0 ? &picture.luma : id == 1 ? &picture.chroma : nullptr;
}

bool ParseFrame(ByteReader segment, JpegPicture& picture) {
  const auto sampleBits = segment.Read<uint8_t>();
  picture.height = segment.ReadBigEndian<uint16_t>();
  picture.width = segment.ReadBigEndian<uint16_t>();
  const auto componentCount = segment.Read<uint8_t>();
  const auto [y, cb, cr] = segment.Read<std::array<FrameComponent, COMPONENT_COUNT>>();
  // Any sampling other than 2x2 gives 1 here; the check below then turns down what is not 1x1
  // either.
  picture.lumaBlocksPerSide = y.sampling == SAMPLED_2X2 ? 2 : 1;
  return sampleBits == SAMPLE_BITS && componentCount == COMPONENT_COUNT && cb.sampling == SAMPLED_1X1 &&
         cr.sampling == SAMPLED_1X1 && (y.sampling == SAMPLED_1X1 || y.sampling == SAMPLED_2X2);
}

bool ParseQuantizationTables(ByteReader segment, JpegPicture& picture) {
  while (!segment.AtEnd()) {
    const auto precisionAndId = segment.Read<uint8_t>();
    const bool isWide = precisionAndId >> 4 != 0;
    const ByteSpan table = segment.ReadBytes(JPEG_BLOCK_SIZE * (isWide ? 2 : 1));
    // The whole byte serves as the id, so a 16-bit table, such as 0x10, matches neither set: its
    // 128 bytes are passed over and not kept.
    if (JpegTables* tables = TablesWithId(picture, precisionAndId)) tables->quantization = table;
  }
  return !segment.Failed();
}

// Takes the reader by reference, so that the caller goes on right behind the symbols. The counts
// add up to the number of symbols: 0, 2, 1 and then zeroes mean three.
JpegHuffmanTable BuildJpegHuffmanTable(ByteReader& segment) {
  const ByteSpan counts = segment.ReadBytes(JPEG_MAX_CODE_LENGTH);
  return {counts, segment.ReadBytes(std::accumulate(counts.begin(), counts.end(), size_t{0}))};
}

bool ParseHuffmanTables(ByteReader segment, JpegPicture& picture) {
  while (!segment.AtEnd()) {
    const auto classAndId = segment.Read<uint8_t>();
    const int tableClass = classAndId >> 4;
    const JpegHuffmanTable table = BuildJpegHuffmanTable(segment);
    JpegTables* tables = TablesWithId(picture, classAndId & 0x0F);
    // Class 0 is DC and 1 is AC. A table that is not wanted has been read all the same, which
    // leaves the reader at the next one.
    if (tables != nullptr && tableClass <= 1) (tableClass == 0 ? tables->dc : tables->ac) = table;
  }
  return !segment.Failed();
}

bool ParseSegment(uint16_t marker, ByteReader segment, JpegPicture& picture) {
  switch (marker) {
    case BASELINE_FRAME: return ParseFrame(segment, picture);
    case HUFFMAN_TABLES: return ParseHuffmanTables(segment, picture);
    case QUANTIZATION_TABLES: return ParseQuantizationTables(segment, picture);
    case START_OF_SCAN: return segment.Read<uint8_t>() == COMPONENT_COUNT;
    case RESTART_INTERVAL: picture.restartInterval = segment.ReadBigEndian<uint16_t>(); return !segment.Failed();
    case APPLICATION_0:
      // A later segment of this kind with another identifier must not clear the flag.
      picture.isJfif |= std::ranges::equal(segment.ReadBytes(sizeof(JFIF_IDENTIFIER)), JFIF_IDENTIFIER);
      return true;
    default:
      // Other application segments and comments are passed over. A frame that is not baseline,
      // such as a progressive one (0xFFC2), ends the parse.
      return (marker > APPLICATION_0 && marker <= COMMENT) || (marker >= FIRST_RESTART && marker <= LAST_RESTART);
  }
}

bool IsComplete(const JpegTables& tables) {
  return !tables.quantization.empty() && !tables.dc.counts.empty() && !tables.ac.counts.empty();
}

// Keeps a few bytes from claiming a gigabyte: a luma block takes at least a bit for its DC value and one for its end.
bool ScanCouldHoldPicture(const JpegPicture& picture) {
  // For 640x480 that is 4800 blocks, so 9600 bits or 1200 bytes.
  return picture.scan.size() * 8 >= size_t{picture.width} * picture.height / JPEG_BLOCK_SIZE * 2;
}

// Rounds up to whole units of the largest kind, 16 pixels a side: 17 becomes 32, and 0 stays 0.
uint32_t Padded(uint32_t side) { return (side + 15) / 16 * 16; }

}  // namespace

std::optional<JpegPicture> ParseJpegHeaders(ByteSpan file) {
  ByteReader reader(file);
  uint16_t marker = reader.ReadBigEndian<uint16_t>();
  if (marker != START_OF_IMAGE) return std::nullopt;

  JpegPicture picture;
  while (marker != START_OF_SCAN) {
    // Fill bytes are shifted out one at a time: 0xFFFF followed by 0xDB becomes 0xFFDB.
    marker = reader.ReadBigEndian<uint16_t>();
    while (marker == FILL_BYTES) marker = static_cast<uint16_t>(marker << 8 | reader.Read<uint8_t>());
    // This marker has no length behind it, so it must be skipped before one is read.
    if (marker == START_OF_IMAGE) continue;
    const auto length = reader.ReadBigEndian<uint16_t>();
    // The length counts its own two bytes. With 0 or 1 the subtraction below would wrap round.
    if (length < sizeof(length)) return std::nullopt;
    const ByteSpan segment = reader.ReadBytes(length - sizeof(length));
    if (reader.Failed() || !ParseSegment(marker, ByteReader(segment), picture)) return std::nullopt;
  }
  picture.scan = reader.Rest();

  // Without a frame segment both sides are still 0, which the size check turns down.
  const bool usable = IsUsablePictureSize(Padded(picture.width), Padded(picture.height)) && IsComplete(picture.luma) &&
                      IsComplete(picture.chroma) && ScanCouldHoldPicture(picture);
  return usable ? std::optional(picture) : std::nullopt;
}

}  // namespace kit
