#include "gui/files/kit_file.h"

#include <algorithm>

#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "gui/files/builtin_font.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/simple_file_system.h"

namespace {

constexpr std::string_view FILE_SCHEME = "file://";

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return EqualsIgnoringCase(AsciiToUnicodeDup(text.substr(0, start.size())), AsciiToUnicodeDup(start));
}

// Whether the path has the form "fsN:\more".
bool NamesFileSystem(std::string_view path) {
  if (!StartsWithIgnoringCase(path, "fs")) return false;
  path.remove_prefix(2);
  const size_t digits = std::min(path.find_first_not_of("0123456789"), path.size());
  path.remove_prefix(digits);
  return digits != 0 && path.starts_with(":\\") && path.size() > 2;
}

std::unique_ptr<DeviceFile> SearchFileSystems(std::string_view path, uint64_t mode) {
  const auto openOn = [&](size_t index) {
    return DeviceFileOpen(UnicodeToAsciiDup(Format(u"fs%d:\\%a", index, path)), mode);
  };
  const std::vector<EFI_HANDLE> fileSystems = LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID);
  const auto* image = ImageHandle() ? HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(ImageHandle()) : nullptr;
  const size_t own = std::ranges::find(fileSystems, image ? image->DeviceHandle : nullptr) - fileSystems.begin();

  std::unique_ptr<DeviceFile> file;
  if (own < fileSystems.size()) file = openOn(own);
  if (!file && NamesFileSystem(path)) file = DeviceFileOpen(path, mode);
  for (size_t index = 0; !file && index < fileSystems.size(); ++index) {
    if (index != own) file = openOn(index);
  }
  return file;
}

}  // namespace

size_t KitFile::FileRead(MutableByteSpan buffer) {
  if (device_) {
    size_t count = 0;
    return !IsError(device_->Read(buffer, count)) && count == buffer.size() ? count : 0;
  }
  ByteReader reader(memory_);
  reader.Seek(memoryPosition_);
  const ByteSpan bytes = reader.ReadBytes(buffer.size());
  std::ranges::copy(bytes, buffer.begin());
  memoryPosition_ += bytes.size();
  return bytes.size();
}

EFI_STATUS KitFile::FileSeek(uint64_t offset, SeekOrigin origin) {
  if (origin > SeekOrigin::End) return EFI_INVALID_PARAMETER;
  if (device_) return device_->Seek(offset, origin);
  if (offset > memory_.size()) return EFI_INVALID_PARAMETER;
  switch (origin) {
    case SeekOrigin::Start: memoryPosition_ = offset; break;
    case SeekOrigin::Current: memoryPosition_ += offset; break;
    case SeekOrigin::End: memoryPosition_ = memory_.size(); break;
  }
  return EFI_SUCCESS;
}

bool KitFile::Rewind() {
  if (!IsError(FileSeek(0, SeekOrigin::Start))) return true;
  device_.reset();
  return false;
}

std::unique_ptr<KitFile> FileOpen(std::string_view path, uint16_t flags) {
  if (path == BUILTIN_FONT_NAME) return std::make_unique<KitFile>(BuiltinFontFile());
  if (!StartsWithIgnoringCase(path, FILE_SCHEME)) return nullptr;
  auto file = SearchFileSystems(path.substr(FILE_SCHEME.size()), flags & (KIT_FILE_READ | KIT_FILE_WRITE));
  return file ? std::make_unique<KitFile>(std::move(file)) : nullptr;
}

kit::FileSource& KitFiles() {
  class Files final : public kit::FileSource {
   public:
    std::unique_ptr<kit::Stream> OpenRead(std::string_view path) override { return FileOpen(path, KIT_FILE_READ); }
  };
  static constinit Files files;
  return files;
}
