#include "sandbox/firmware/volume.h"

#include <algorithm>

#include "platform/uefi/firmware_volume.h"
#include "sandbox/firmware/device_paths.h"
#include "sandbox/firmware/memory.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/host/fail.h"
#include "sandbox/host/files.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

constexpr EFI_GUID VOLUME_NAME = Guid("5A0D7B0C-3E61-4B7E-9A44-1C6F0E2D8B17");
constexpr size_t VOLUME_HEADER_LENGTH_AT = 0x30;
constexpr size_t FILE_ALIGNMENT = 8, SECTION_ALIGNMENT = 4;
constexpr uint32_t SIZE_MASK = 0xFFFFFF;
constexpr uint8_t FILE_TYPE_RAW = 0x01, FILE_TYPE_FREEFORM = 0x02, FILE_TYPE_DRIVER = 0x07, FILE_TYPE_PAD = 0xF0;

struct FileHeader {
  EFI_GUID name;
  uint16_t checksum;
  uint8_t type;
  uint8_t attributes;
  uint32_t sizeAndState;
};

struct Section {
  uint8_t type;
  Bytes data;
};

struct File {
  EFI_GUID name;
  uint8_t type;
  std::vector<Section> sections = {};  // A raw file's contents are held as one raw section.
};

std::vector<File> files;
bool asBuilt = false;  // Saves a fuzz target from copying megabytes for each input.
EFI_FIRMWARE_VOLUME2_PROTOCOL protocol;

size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

File* FindFile(const EFI_GUID& name) {
  const auto file = std::ranges::find(files, name, &File::name);
  return file == files.end() ? nullptr : &*file;
}

std::vector<Section> ParseSections(std::span<const uint8_t> body) {
  std::vector<Section> sections;
  for (size_t at = 0; at + sizeof(uint32_t) <= body.size();) {
    const auto header = Load<uint32_t>(&body[at]);
    const size_t size = header & SIZE_MASK;
    if (size < sizeof header || size > body.size() - at) Fail("%s has a malformed section", SANDBOX_VOLUME);
    sections.push_back({static_cast<uint8_t>(header >> 24), {&body[at] + sizeof header, &body[at] + size}});
    at = AlignUp(at + size, SECTION_ALIGNMENT);
  }
  return sections;
}

Bytes BodyOf(const File& file) {
  if (file.type == FILE_TYPE_RAW && !file.sections.empty()) return file.sections[0].data;
  Bytes body;
  for (const Section& section : file.sections) {
    body.resize(AlignUp(body.size(), SECTION_ALIGNMENT));
    Append(body, BytesOf(static_cast<uint32_t>((section.data.size() + sizeof(uint32_t)) | section.type << 24)));
    Append(body, section.data);
  }
  return body;
}

// Into a new pool block when *buffer is null; otherwise as much as fits.
EFI_STATUS Deliver(const Bytes& data, void** buffer, size_t* size) {
  const size_t room = std::exchange(*size, data.size());
  if (!*buffer) return GivePoolCopy(data, buffer);
  std::copy_n(data.begin(), std::min(room, data.size()), static_cast<uint8_t*>(*buffer));
  return room < data.size() ? EFI_WARN_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

EFI_STATUS ReadFile(const EFI_GUID* name, void** buffer, size_t* size, uint8_t* type, uint32_t* attributes,
                    uint32_t* authentication) {
  const File* file = FindFile(*name);
  if (!file) return EFI_NOT_FOUND;
  *type = file->type;
  *attributes = 0;
  const Bytes body = BodyOf(*file);
  if (!buffer) {
    *size = body.size();
    return EFI_SUCCESS;
  }
  *authentication = 0;
  return Deliver(body, buffer, size);
}

EFI_STATUS ReadSection(const EFI_GUID* name, uint8_t type, size_t instance, void** buffer, size_t* size,
                       uint32_t* authentication) {
  if (!name || !buffer) return EFI_INVALID_PARAMETER;
  const File* file = FindFile(*name);
  if (!file || file->type == FILE_TYPE_RAW) return EFI_NOT_FOUND;
  for (const Section& section : file->sections) {
    if (section.type != type || instance-- != 0) continue;
    *authentication = 0;
    return Deliver(section.data, buffer, size);
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS GetNextFile(void* key, uint8_t* type, EFI_GUID* name, uint32_t* attributes, size_t* size) {
  for (size_t index = Load<size_t>(key); index < files.size();) {
    const File& file = files[index++];
    if (*type != 0 && *type != file.type) continue;
    std::memcpy(key, &index, sizeof index);
    *name = file.name;
    return ReadFile(name, nullptr, size, type, attributes, nullptr);
  }
  return EFI_NOT_FOUND;
}

std::vector<File> ParseVolume(const Bytes& volume) {
  std::vector<File> found;
  if (volume.empty()) return found;
  size_t at = AlignUp(Load<uint16_t>(&volume.at(VOLUME_HEADER_LENGTH_AT)), FILE_ALIGNMENT);
  while (at + sizeof(FileHeader) <= volume.size()) {
    const auto header = Load<FileHeader>(&volume[at]);
    const size_t size = header.sizeAndState & SIZE_MASK;
    if (size < sizeof header || size > volume.size() - at) break;  // Free space.
    const auto body = std::span(volume).subspan(at + sizeof header, size - sizeof header);
    if (header.type == FILE_TYPE_RAW) {
      found.push_back({header.name, header.type, {{EFI_SECTION_RAW, {body.begin(), body.end()}}}});
    } else if (header.type != FILE_TYPE_PAD) {
      found.push_back({header.name, header.type, ParseSections(body)});
    }
    at = AlignUp(at + size, FILE_ALIGNMENT);
  }
  return found;
}

const std::vector<File>& BuiltFiles() {
  const HostMemory host;
  static const std::vector<File> built = ParseVolume(ReadHostFile(SANDBOX_VOLUME));
  return built;
}

}  // namespace

void LoadBuiltVolume() {
  if (!std::exchange(asBuilt, true)) files = BuiltFiles();
}

EFI_GUID DriverFileName() {
  const auto file = std::ranges::find(BuiltFiles(), FILE_TYPE_DRIVER, &File::type);
  return file == BuiltFiles().end() ? VOLUME_NAME : file->name;
}

void AddVolumeSection(const EFI_GUID& name, uint8_t type, std::span<const uint8_t> data) {
  asBuilt = false;
  File* file = FindFile(name);
  if (!file) file = &files.emplace_back(File{name, FILE_TYPE_FREEFORM});
  file->sections.push_back({type, {data.begin(), data.end()}});
}

void RemoveVolumeSections(const EFI_GUID& name, uint8_t type) {
  asBuilt = false;
  if (File* file = FindFile(name)) std::erase_if(file->sections, [&](const Section& it) { return it.type == type; });
}

EFI_HANDLE InstallVolume() {
  static const Bytes path = MakePath({MakeNode(NodeKind::VOLUME, BytesOf(VOLUME_NAME))});
  protocol = {.KeySize = sizeof(size_t)};
  BindWithoutSelf<ReadFile>(protocol.ReadFile);
  BindWithoutSelf<ReadSection>(protocol.ReadSection);
  BindWithoutSelf<GetNextFile>(protocol.GetNextFile);
  return Install(Install(nullptr, EFI_DEVICE_PATH_PROTOCOL::GUID, path.data()), protocol.GUID, &protocol);
}

}  // namespace sandbox
