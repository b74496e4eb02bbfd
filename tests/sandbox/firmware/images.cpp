#include "sandbox/firmware/images.h"

#include <algorithm>
#include <list>
#include <map>

#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/simple_file_system.h"
#include "sandbox/firmware/device_paths.h"
#include "sandbox/firmware/memory.h"
#include "sandbox/firmware/protocols.h"
#include "sandbox/firmware/system.h"
#include "sandbox/host/scheduler.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

constexpr uint32_t LOADED_IMAGE_REVISION = 0x1000;
constexpr size_t PROGRAM_FILE_SIZE = 256;
constexpr size_t PE_OFFSET_FIELD = 0x3C, PE_HEADER_AT = 0x40, NAME_AT = 0xC0;
constexpr size_t SUBSYSTEM_AT = PE_HEADER_AT + 0x5C;
constexpr uint8_t SUBSYSTEM_APPLICATION = 10;

struct Program {
  std::string name;
  Bytes file;
  std::function<EFI_STATUS(const Launch&)> main;
};

struct Image {
  EFI_LOADED_IMAGE_PROTOCOL protocol;
  Bytes filePath;
  const Program* program = nullptr;  // Null once started.
};

struct LoadFileProtocol {
  static constexpr EFI_GUID GUID = Guid("56EC3091-954C-11D2-8E3F-00A0C969723B");
  EFI_STATUS(EFIAPI* LoadFile)(LoadFileProtocol* self, const void* path, BOOLEAN bootPolicy, UINTN* size, void* buffer);
};

struct Source {
  EFI_HANDLE device = nullptr;
  const uint8_t* filePath = nullptr;
  Bytes file = {};
};

std::list<Program> programs;
std::map<EFI_HANDLE, Image> images;
std::vector<std::string> started;

template <typename Protocol>
Protocol* Resolve(const uint8_t* path, Source& source) {
  const EFI_HANDLE device = FindDevice(Protocol::GUID, path);
  if (!device) return nullptr;
  source = {device, path};
  return static_cast<Protocol*>(FindInterface(device, Protocol::GUID));
}

bool ReadFromVolume(EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, Source& source) {
  if (KindOf(source.filePath) != NodeKind::VOLUME_FILE) return false;
  const auto name = Load<EFI_GUID>(source.filePath + NODE_HEADER_SIZE);
  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication;
  if (IsError(volume.ReadSection(&volume, &name, EFI_SECTION_PE32, 0, &data, &size, &authentication))) return false;
  Append(source.file, BytesAt(data, size));
  PoolFree(data);
  return true;
}

bool ReadFromFileSystem(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL& fileSystem, Source& source) {
  const std::u16string name = FileNameOf(source.filePath);
  EFI_FILE_PROTOCOL *root, *file;
  if (name.empty() || IsError(fileSystem.OpenVolume(&fileSystem, &root))) return false;
  EFI_STATUS status = root->Open(root, &file, name.c_str(), EFI_FILE_MODE_READ, 0);
  root->Close(root);
  if (IsError(status)) return false;
  // One byte more than a program has is enough to tell that a file is none.
  size_t size = PROGRAM_FILE_SIZE + 1;
  source.file.resize(size);
  status = file->Read(file, &size, source.file.data());
  source.file.resize(size);
  file->Close(file);
  return !IsError(status);
}

bool ReadFromLoader(LoadFileProtocol& loader, BOOLEAN bootPolicy, Source& source) {
  size_t size = 0;
  if (CallOut(loader.LoadFile, &loader, source.filePath, bootPolicy, &size, nullptr) != EFI_BUFFER_TOO_SMALL)
    return false;
  source.file.resize(size);
  return !IsError(CallOut(loader.LoadFile, &loader, source.filePath, bootPolicy, &size, source.file.data()));
}

bool ReadImage(const uint8_t* path, BOOLEAN bootPolicy, Source& source) {
  if (auto* volume = Resolve<EFI_FIRMWARE_VOLUME2_PROTOCOL>(path, source)) return ReadFromVolume(*volume, source);
  if (auto* files = Resolve<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(path, source)) return ReadFromFileSystem(*files, source);
  auto* loader = Resolve<LoadFileProtocol>(path, source);
  return loader && ReadFromLoader(*loader, bootPolicy, source);
}

EFI_STATUS LoadImage(BOOLEAN bootPolicy, EFI_HANDLE parent, const void* path, const void* buffer, size_t size,
                     EFI_HANDLE* handle) {
  if (!handle || !images.contains(parent)) return EFI_INVALID_PARAMETER;
  Source source;
  if (buffer) {
    Append(source.file, BytesAt(buffer, size));
  } else if (!path || !ReadImage(static_cast<const uint8_t*>(path), bootPolicy, source)) {
    return EFI_NOT_FOUND;
  }
  const auto program = std::ranges::find(programs, source.file, &Program::file);
  if (program == programs.end()) return EFI_UNSUPPORTED;

  *handle = AddImageHandle(source.device, source.filePath ? MakePath({NodesOf(source.filePath)}) : MakePath({}));
  Image& image = images.at(*handle);
  image.program = &*program;
  image.protocol.ParentHandle = parent;
  image.protocol.ImageBase = program->file.data();
  image.protocol.ImageSize = program->file.size();
  image.protocol.ImageCodeType = EfiLoaderCode;
  image.protocol.ImageDataType = EfiLoaderData;
  return EFI_SUCCESS;
}

EFI_STATUS UnloadImage(EFI_HANDLE handle) {
  if (!images.erase(handle)) return EFI_INVALID_PARAMETER;
  UninstallHandle(handle);
  return EFI_SUCCESS;
}

EFI_STATUS StartImage(EFI_HANDLE handle, size_t* exitDataSize, char16_t** exitData) {
  if (!images.contains(handle) || !images.at(handle).program) return EFI_INVALID_PARAMETER;
  Image& image = images.at(handle);
  const Program& program = *std::exchange(image.program, nullptr);
  started.push_back(program.name);
  Launch launch{handle, {}};
  Append(launch.loadOptions, BytesAt(image.protocol.LoadOptions, image.protocol.LoadOptionsSize));
  if (!program.main) StopMachine(Stop::HALTED);
  const EFI_STATUS status = program.main ? program.main(launch) : EFI_SUCCESS;
  if (exitDataSize) *exitDataSize = 0;
  if (exitData) *exitData = nullptr;
  UnloadImage(handle);
  return status;
}

}  // namespace

void InitImages(EFI_BOOT_SERVICES& services) {
  images.clear();
  started.clear();
  Bind<LoadImage>(services.LoadImage);
  Bind<StartImage>(services.StartImage);
  Bind<UnloadImage>(services.UnloadImage);
  BindStatus<EFI_UNSUPPORTED>(services.Exit);
  BindStatus<EFI_UNSUPPORTED>(services.ExitBootServices);
}

// The file has the few PE fields by which a boot manager recognises an x86-64 application.
Bytes RegisterProgram(std::string_view name, std::function<EFI_STATUS(const Launch&)> main) {
  using namespace std::string_view_literals;
  Bytes file(PROGRAM_FILE_SIZE);
  std::ranges::copy("MZ"sv, file.begin());
  file[PE_OFFSET_FIELD] = PE_HEADER_AT;
  std::ranges::copy("PE\0\0\x64\x86"sv, file.begin() + PE_HEADER_AT);
  file[SUBSYSTEM_AT] = SUBSYSTEM_APPLICATION;
  std::ranges::copy(std::to_string(programs.size()), file.begin() + NAME_AT);
  return programs.emplace_back(Program{std::string(name), file, std::move(main)}).file;
}

void ForgetPrograms() { programs.clear(); }

const std::vector<std::string>& ProgramsStarted() { return started; }

EFI_HANDLE AddImageHandle(EFI_HANDLE device, Bytes filePath) {
  // The map's node is made first, so that the protocol is whole when its arrival is announced.
  auto node = images.extract(images.emplace(nullptr, Image{{}, std::move(filePath)}).first);
  Image& image = node.mapped();
  image.protocol = {.Revision = LOADED_IMAGE_REVISION,
                    .SystemTable = &TheSystemTable(),
                    .DeviceHandle = device,
                    .FilePath = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(image.filePath.data()),
                    .ImageCodeType = EfiBootServicesCode,
                    .ImageDataType = EfiBootServicesData};
  node.key() = Install(nullptr, image.protocol.GUID, &image.protocol);
  return images.insert(std::move(node)).position->first;
}

}  // namespace sandbox
