#include "update/firmware_image.h"

#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/scope_exit.h"
#include "platform/uefi/firmware_update.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/section_decoders.h"
#include "update/lzma_section.h"
#include "update/update_settings.h"

namespace {

constexpr EFI_GUID UPDATE_DRIVER_FILE = Guid("97AF1D95-203C-42DE-8D6B-D13EB7E5A55A");

constexpr int MAX_DEPTH = 16;
// Over a whole search, which bounds its time as well as its memory.
constexpr size_t MAX_EXPANSION = 128 << 20;

constexpr size_t VOLUME_ALIGNMENT = 4096;
constexpr size_t FILE_ALIGNMENT = 8;
constexpr size_t SECTION_ALIGNMENT = 4;
constexpr uint32_t VOLUME_SIGNATURE = 0x4856465F;  // "_FVH"
constexpr uint32_t SIZE_MASK = 0xFFFFFF;
constexpr uint32_t ERASED_WORD = 0xFFFFFFFF;
constexpr uint8_t ERASED_STATE = 0xFF;

enum FileType : uint8_t { FILE_RAW = 0x01, FILE_VOLUME_IMAGE = 0x0B, FILE_PAD = 0xF0 };
enum Compression : uint8_t { NOT_COMPRESSED = 0, STANDARD_COMPRESSION = 1 };  // all others are LZMA

struct VolumeHeader {
  uint8_t ZeroVector[16];
  EFI_GUID FileSystemGuid;
  uint64_t FvLength;
  uint32_t Signature;
  uint32_t Attributes;
  uint16_t HeaderLength;
  uint8_t rest[6];
};
static_assert(sizeof(VolumeHeader) == 56);

struct FileHeader {
  EFI_GUID Name;
  uint16_t IntegrityCheck;
  uint8_t Type;
  uint8_t Attributes;
  uint32_t Size : 24;
  uint32_t State : 8;
};
static_assert(sizeof(FileHeader) == 24);

// What follows the common header.
struct GuidDefinedHeader {
  EFI_GUID SectionDefinitionGuid;
  uint16_t DataOffset;
  uint16_t Attributes;
};

struct SectionHeader {
  uint8_t type;
  size_t size;  // of the whole section
  size_t headerSize;
};

SectionHeader ReadSectionHeader(ByteSpan bytes) {
  const auto word = ReadAt<uint32_t>(bytes, 0);
  const auto type = static_cast<uint8_t>(word >> 24);
  if ((word & SIZE_MASK) != SIZE_MASK) return {type, word & SIZE_MASK, sizeof(word)};
  return {type, ReadAt<uint32_t>(bytes, sizeof(word)), 2 * sizeof(word)};
}

// What follows `size` bytes and their padding.
ByteSpan After(ByteSpan bytes, size_t size, size_t alignment = 1) {
  return bytes.subspan(std::min((size + alignment - 1) / alignment * alignment, bytes.size()));
}

// The image names the GUID, and what is installed under it gets called. Any protocol's GUID would do for that, so
// only those that the board maker lists count.
EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* FindExtractor(const EFI_GUID& guid) {
  if (std::ranges::find(SECTION_DECODERS, guid) == SECTION_DECODERS.end()) return nullptr;
  return LocateProtocol<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(guid);
}

// One search, with what is left of its allowances. It finds one part, which it gives out through `found`.
class ImageSearch {
 public:
  explicit ImageSearch(ImagePart& found) : found_(found) { found_ = {}; }

  EFI_STATUS FindFile(ByteSpan image, const EFI_GUID& name);
  EFI_STATUS FindSection(ByteSpan sections, uint8_t type);
  EFI_STATUS FindSectionOfFile(ByteSpan image, const EFI_GUID& name, uint8_t type);

 private:
  EFI_STATUS SearchVolume(ByteSpan files, const EFI_GUID& name);
  EFI_STATUS SearchVolumeImageFile(ByteSpan sections, const EFI_GUID& name);
  EFI_STATUS ExtractGuidedSection(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL& extractor, ByteSpan section, uint8_t type);
  EFI_STATUS ExtractCompressedSection(ByteSpan section, uint8_t type);
  EFI_STATUS ExpandStandard(EFI_DECOMPRESS_PROTOCOL& decompressor, ByteSpan data, PoolBuffer& expanded);
  EFI_STATUS ExpandLzma(ByteSpan data, PoolBuffer& expanded);
  bool Spend(size_t bytes);
  PoolBuffer Allocate(size_t size) { return Spend(size) ? PoolBuffer::Zeroed(size) : PoolBuffer(); }
  EFI_STATUS KeepOnSuccess(EFI_STATUS status, PoolBuffer& searched);

  ImagePart& found_;
  int depth_ = 0;
  size_t allowance_ = MAX_EXPANSION;
};

bool ImageSearch::Spend(size_t bytes) {
  if (bytes > allowance_) return false;
  allowance_ -= bytes;
  return true;
}

// What was found lies in the innermost expansion, and the others can go.
EFI_STATUS ImageSearch::KeepOnSuccess(EFI_STATUS status, PoolBuffer& searched) {
  if (!IsError(status) && !found_.storage) found_.storage = std::move(searched);
  return status;
}

EFI_STATUS ImageSearch::FindFile(ByteSpan image, const EFI_GUID& name) {
  const ScopedValue deeper(depth_, depth_ + 1);
  EFI_STATUS failure = EFI_NOT_FOUND;
  while (!image.empty() && depth_ <= MAX_DEPTH) {
    const auto volume = ReadAt<VolumeHeader>(image, 0);
    if (volume.Signature != VOLUME_SIGNATURE || volume.HeaderLength < sizeof(volume) ||
        volume.FvLength < volume.HeaderLength || volume.FvLength > image.size()) {
      image = After(image, VOLUME_ALIGNMENT);
      continue;
    }
    const EFI_STATUS status = SearchVolume(After(image.first(volume.FvLength), volume.HeaderLength), name);
    if (!IsError(status)) return status;
    if (status != EFI_NOT_FOUND) failure = status;
    image = After(image, volume.FvLength);
  }
  return failure;
}

EFI_STATUS ImageSearch::SearchVolume(ByteSpan files, const EFI_GUID& name) {
  EFI_STATUS failure = EFI_NOT_FOUND;
  for (;;) {
    const auto header = ReadAt<FileHeader>(files, 0);
    const size_t size = header.Size;
    if (header.State == ERASED_STATE || size < sizeof(header) || size > files.size()) return failure;
    if (header.Name == name) {
      found_.bytes = files.first(size);
      return EFI_SUCCESS;
    }
    if (header.Type == FILE_VOLUME_IMAGE) {
      const EFI_STATUS status = SearchVolumeImageFile(After(files.first(size), sizeof(header)), name);
      if (!IsError(status)) return status;
      if (status != EFI_NOT_FOUND) failure = status;
    }
    files = After(files, size, FILE_ALIGNMENT);
  }
}

EFI_STATUS ImageSearch::SearchVolumeImageFile(ByteSpan sections, const EFI_GUID& name) {
  if (const EFI_STATUS status = FindSection(sections, EFI_SECTION_FIRMWARE_VOLUME_IMAGE); IsError(status))
    return status;
  ImagePart volume = std::exchange(found_, {});
  return KeepOnSuccess(FindFile(SectionData(volume.bytes), name), volume.storage);
}

EFI_STATUS ImageSearch::FindSectionOfFile(ByteSpan image, const EFI_GUID& name, uint8_t type) {
  if (const EFI_STATUS status = FindFile(image, name); IsError(status)) return status;
  ImagePart file = std::exchange(found_, {});
  const auto header = ReadAt<FileHeader>(file.bytes, 0);
  if (header.Type == FILE_RAW || header.Type == FILE_PAD) return EFI_NOT_FOUND;
  return KeepOnSuccess(FindSection(After(file.bytes, sizeof(header)), type), file.storage);
}

EFI_STATUS ImageSearch::FindSection(ByteSpan sections, uint8_t type) {
  const ScopedValue deeper(depth_, depth_ + 1);
  while (depth_ <= MAX_DEPTH && ReadAt<uint32_t>(sections, 0) != ERASED_WORD) {
    const SectionHeader header = ReadSectionHeader(sections);
    if (header.size < header.headerSize || header.size > sections.size()) break;
    const ByteSpan section = sections.first(header.size);
    if (header.type == type) {
      found_.bytes = section;
      return EFI_SUCCESS;
    }
    if (header.type == EFI_SECTION_GUID_DEFINED) {
      auto* extractor = FindExtractor(ReadAt<EFI_GUID>(section, header.headerSize));
      if (extractor) return ExtractGuidedSection(*extractor, section, type);
    }
    if (header.type == EFI_SECTION_COMPRESSION && !IsError(ExtractCompressedSection(section, type))) return EFI_SUCCESS;
    sections = After(sections, header.size, SECTION_ALIGNMENT);
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS ImageSearch::ExtractGuidedSection(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL& extractor, ByteSpan section,
                                             uint8_t type) {
  // The extractor gets no size, and believes the header.
  ByteReader reader(SectionData(section));
  const auto header = reader.Read<GuidDefinedHeader>();
  if (reader.Failed() || header.DataOffset > section.size()) return EFI_INVALID_PARAMETER;
  if (allowance_ == 0) return EFI_OUT_OF_RESOURCES;

  void* output = nullptr;
  UINTN size = 0;
  uint32_t authentication = 0;
  const EFI_STATUS status = extractor.ExtractSection(&extractor, section.data(), &output, &size, &authentication);
  if (IsError(status)) return status;
  PoolBuffer expanded = PoolBuffer::Adopt(output, size);
  Spend(std::min(size, allowance_));
  return KeepOnSuccess(FindSection(expanded, type), expanded);
}

EFI_STATUS ImageSearch::ExtractCompressedSection(ByteSpan section, uint8_t type) {
  auto* decompressor = LocateProtocol<EFI_DECOMPRESS_PROTOCOL>();
  if (!decompressor) return EFI_NOT_FOUND;
  ByteReader reader(SectionData(section));
  reader.Skip(sizeof(uint32_t));  // The expanded size, which the data repeats.
  const auto compression = reader.Read<uint8_t>();
  if (reader.Failed()) return EFI_INVALID_PARAMETER;
  if (compression == NOT_COMPRESSED) return FindSection(reader.Rest(), type);

  PoolBuffer expanded;
  const EFI_STATUS status = compression == STANDARD_COMPRESSION ? ExpandStandard(*decompressor, reader.Rest(), expanded)
                                                                : ExpandLzma(reader.Rest(), expanded);
  return IsError(status) ? status : KeepOnSuccess(FindSection(expanded, type), expanded);
}

EFI_STATUS ImageSearch::ExpandStandard(EFI_DECOMPRESS_PROTOCOL& decompressor, ByteSpan data, PoolBuffer& expanded) {
  const auto dataSize = static_cast<uint32_t>(data.size());
  uint32_t size = 0;
  uint32_t scratchSize = 0;
  const EFI_STATUS status = decompressor.GetInfo(&decompressor, data.data(), dataSize, &size, &scratchSize);
  if (IsError(status)) return status;
  expanded = Allocate(size);
  PoolBuffer scratch = Allocate(std::max(scratchSize, 1u));
  if (!expanded || !scratch) return EFI_OUT_OF_RESOURCES;
  return decompressor.Decompress(&decompressor, data.data(), dataSize, expanded.data(), size, scratch.data(),
                                 scratchSize);
}

EFI_STATUS ImageSearch::ExpandLzma(ByteSpan data, PoolBuffer& expanded) {
  const std::optional<uint32_t> size = LzmaExpandedSize(data);
  if (!size) return EFI_INVALID_PARAMETER;
  expanded = Allocate(*size);
  return expanded ? LzmaSectionDecompress(data, expanded) : EFI_OUT_OF_RESOURCES;
}

ByteSpan VolumesOf(ByteSpan image) {
  ByteReader reader(image);
  const auto header = reader.Read<FirmwareCapsuleHeader>();
  const auto offset = reader.Read<uint16_t>();
  const bool isCapsule = header.CapsuleGuid == header.FW_IMAGE_CAPSULE_GUID && header.CapsuleImageSize == image.size();
  return isCapsule ? After(image, offset) : image;
}

}  // namespace

EFI_STATUS FindFfsFile(ByteSpan image, const EFI_GUID& name, ImagePart& file) {
  return ImageSearch(file).FindFile(image, name);
}

EFI_STATUS FindFfsSection(ByteSpan data, const EFI_GUID* name, uint8_t type, ImagePart& section) {
  ImageSearch search(section);
  return name ? search.FindSectionOfFile(data, *name, type) : search.FindSection(data, type);
}

ByteSpan SectionData(ByteSpan section) { return After(section, ReadSectionHeader(section).headerSize); }

bool IsCutCapsule(ByteSpan image) {
  ByteReader reader(image);
  const auto header = reader.Read<FirmwareCapsuleHeader>();
  return !reader.Failed() && header.CapsuleGuid == header.FW_IMAGE_CAPSULE_GUID &&
         header.CapsuleImageSize > image.size();
}

EFI_STATUS FindUpdateDriver(ByteSpan image, ImagePart& section) {
  return FindFfsSection(VolumesOf(image), &UPDATE_DRIVER_FILE, EFI_SECTION_PE32, section);
}
