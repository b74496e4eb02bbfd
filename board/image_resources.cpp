#include "board/image_resources.h"

#include <algorithm>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/fv_file.h"
#include "platform/uefi/image_resource.h"

namespace board {
namespace {

constexpr uint32_t PACK_SIGNATURE = 'P' | 'I' << 8 | 'C' << 16 | 'S' << 24;

// Followed by the entries, and then the pictures.
struct PackHeader {
  uint32_t signature;
  uint32_t entryCount;
};
static_assert(sizeof(PackHeader) == 8);

struct PackEntry {
  uint32_t id;
  uint32_t offset;
  uint32_t size;
};
static_assert(sizeof(PackEntry) == 12);

struct ImageSet {
  EFI_GUID guid;
  PoolBuffer pack;
};

std::vector<ImageSet> openSets;

// Null when the set does not exist.
const ImageSet* Open(const EFI_GUID& guid) {
  if (const auto open = std::ranges::find(openSets, guid, &ImageSet::guid); open != openSets.end()) return &*open;
  PoolBuffer pack;
  if (IsError(ReadFvFileSection(guid, pack)) || ReadAt<PackHeader>(pack, 0).signature != PACK_SIGNATURE) return nullptr;
  return &openSets.emplace_back(ImageSet{guid, std::move(pack)});
}

ByteSpan FindPicture(ByteSpan pack, uint16_t id) {
  ByteReader reader(pack);
  for (uint32_t left = reader.Read<PackHeader>().entryCount; left > 0 && !reader.Failed(); --left) {
    const auto entry = reader.Read<PackEntry>();
    if (entry.id != id) continue;
    reader.Seek(entry.offset);
    return reader.ReadBytes(entry.size);
  }
  return {};
}

EFI_STATUS EFIAPI OpenImageSet(const EFI_GUID* imageSet) { return Open(*imageSet) ? EFI_SUCCESS : EFI_NOT_FOUND; }

EFI_STATUS EFIAPI CloseImageSet(const EFI_GUID* imageSet) {
  const size_t closed = std::erase_if(openSets, [imageSet](const ImageSet& set) { return set.guid == *imageSet; });
  return closed != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// Opens the set when the caller has not. The data is good until the set is closed.
EFI_STATUS EFIAPI GetImage(const EFI_GUID* imageSet, uint16_t id, const void** data, UINTN* size) {
  const ImageSet* set = Open(*imageSet);
  const ByteSpan picture = set ? FindPicture(set->pack, id) : ByteSpan();
  *data = picture.data();
  *size = picture.size();
  return picture.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

// Strips are cut up when they are packed, and each frame has an id of its own.
EFI_STATUS EFIAPI GetFrame(const EFI_GUID* imageSet, uint16_t id, UINTN, UINTN, const void** data, UINTN* size) {
  return GetImage(imageSet, id, data, size);
}

ImageResourceProtocol imageResources = {{}, OpenImageSet, GetImage, CloseImageSet, GetFrame};

}  // namespace

void InstallImageResources() {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &imageResources);
}

}  // namespace board
