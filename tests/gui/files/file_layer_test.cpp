#include <gtest/gtest.h>

#include <algorithm>

#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "gui/files/device_tables.h"
#include "gui/files/kit_file.h"
#include "platform/firmware.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/firmware_volume_block.h"
#include "platform/uefi/load_file.h"
#include "platform/uefi/loaded_image.h"
#include "sandbox/machine.h"

namespace {

sandbox::Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

std::string Contents(std::unique_ptr<KitFile> file) {
  if (!file) return "not opened";
  const ByteSpan bytes = file->Contents();
  return {bytes.begin(), bytes.end()};
}

std::string ReadPath(std::string_view path) { return Contents(FileOpen(path, KIT_FILE_READ)); }

template <typename... Arguments>
std::string ReadDevice(std::u16string_view name, const Arguments&... arguments) {
  auto device = DeviceFileOpen(UnicodeToAsciiDup(Format(name, arguments...)), EFI_FILE_MODE_READ);
  return Contents(device ? std::make_unique<KitFile>(std::move(device)) : nullptr);
}

class FileLayerTest : public testing::Test {
 protected:
  FileLayerTest() {
    first.Write(u"\\pics\\a.png", Text("on first"));
    second.Write(u"\\pics\\a.png", Text("on second"));
    second.Write(u"\\b.png", Text("0123456789"));
  }

  sandbox::Machine machine;
  sandbox::Drive& first = machine.AddDrive(sandbox::Bus::USB, u"STICK");
  sandbox::Drive& second = machine.AddDrive(sandbox::Bus::SATA, u"MY DISK");
};

TEST_F(FileLayerTest, NamesPickTheBuiltInFontOrAFileSystem) {
  EXPECT_TRUE(ReadPath("DroidSans.ttf").starts_with(std::string("\0\1\0\0", 4)));
  EXPECT_EQ(ReadPath("FILE://pics\\a.png"), "on first");
  EXPECT_EQ(ReadPath("file://b.png"), "0123456789");
  EXPECT_EQ(ReadPath("file://Fs1:\\pics\\a.png"), "on second");
  for (const char* path : {"droidsans.ttf", "DroidSans-Bold.ttf", "file:/b.png", "file://c.png", "file://a:1000:4"}) {
    EXPECT_EQ(ReadPath(path), "not opened") << path;
  }
  EXPECT_EQ(first.OpenFiles() + second.OpenFiles(), 0u);
}

TEST_F(FileLayerTest, TheDriversOwnFileSystemComesFirst) {
  const EFI_LOADED_IMAGE_PROTOCOL image = {.DeviceHandle = second.PartitionHandle()};
  SetFirmwareTables(machine.Install(EFI_LOADED_IMAGE_PROTOCOL::GUID, &image), SystemTable());
  EXPECT_EQ(ReadPath("file://pics\\a.png"), "on second");
}

TEST_F(FileLayerTest, ReadsAreAllOrNothingAndSeeksStayInside) {
  const sandbox::Bytes digits = Text("0123456789");
  const std::unique_ptr<KitFile> onDrive = FileOpen("file://b.png", KIT_FILE_READ);
  KitFile inMemory(digits);
  for (KitFile* file : {onDrive.get(), &inMemory}) {
    sandbox::Bytes three(3), ten(10);
    EXPECT_EQ(file->FileSeek(3, SeekOrigin::Start), EFI_SUCCESS);
    EXPECT_TRUE(file->Skip(2));
    EXPECT_EQ(file->FileRead(ten), 0u);
    EXPECT_TRUE(IsError(file->FileSeek(11, SeekOrigin::Start)));
    EXPECT_EQ(file->FileSeek(0, SeekOrigin{3}), EFI_INVALID_PARAMETER);
    EXPECT_EQ(file->FileRead(three), 3u);
    EXPECT_EQ(three, Text("567"));
    EXPECT_EQ(file->FileSeek(0, SeekOrigin::End), EFI_SUCCESS);
    EXPECT_EQ(file->FileRead(three), 0u);
    EXPECT_TRUE(file->Rewind() && file->Read(ten));
  }
  EXPECT_EQ(onDrive->FileSeek(1, SeekOrigin::End), EFI_UNSUPPORTED);
  EXPECT_EQ(onDrive->FileSeek(~uint64_t{0}, SeekOrigin::Current), EFI_NOT_FOUND);
}

TEST_F(FileLayerTest, AShortOrFailedReadIsNoSuccess) {
  auto shrunk = FileOpen("file://b.png", KIT_FILE_READ), failing = FileOpen("file://pics\\a.png", KIT_FILE_READ);
  second.Write(u"\\b.png", Text("012"));
  first.FailReads(true);
  EXPECT_EQ(Contents(std::move(shrunk)), "");
  EXPECT_EQ(Contents(std::move(failing)), "");
}

TEST_F(FileLayerTest, DeviceNamesReachLabelsMemoryAndBlocks) {
  static const char memory[] = "memory";
  EXPECT_EQ(ReadDevice(u"MY_D:\\pics\\a.png"), "on second");
  EXPECT_EQ(ReadDevice(u"A:%lx:3", reinterpret_cast<uintptr_t>(memory)), "mem");

  auto* disk = HandleProtocol<EFI_DISK_IO_PROTOCOL>(first.DiskHandle());
  const uint32_t mediaId = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(first.DiskHandle())->Media->MediaId;
  ASSERT_EQ(disk->WriteDisk(disk, mediaId, 0x4010, 5, "block"), EFI_SUCCESS);
  const auto devices = RefreshDeviceTables().blockDevices;
  EXPECT_EQ(ReadDevice(u"blk%d:4010:5", std::ranges::find(devices, first.DiskHandle()) - devices.begin()), "block");

  for (const char16_t* name : {u"", u"fs0", u"fs2:\\b.png", u"fs:\\b.png", u"my_d:\\b.png", u"b99:0", u"l0:", u"x0:"}) {
    EXPECT_EQ(ReadDevice(name), "not opened");
  }
}

TEST_F(FileLayerTest, FirmwareFilesAreFoundByGuidOrName) {
  constexpr EFI_GUID FILE = Guid("ABCDEF01-2345-6789-ABCD-EF0123456789");
  machine.AddSection(FILE, EFI_SECTION_RAW, Text("raw data"));
  machine.AddSection(FILE, EFI_SECTION_USER_INTERFACE, BytesOf(u"Shell"));
  EXPECT_EQ(ReadDevice(u"fv0:/abcdef0123-45:19"), "raw data");
  EXPECT_EQ(ReadDevice(u"fv0:SHELL:19"), "raw data");
  EXPECT_EQ(ReadDevice(u"fv0:Shell").substr(4, 8), "raw data");
  EXPECT_EQ(ReadDevice(u"fv0:Shel:19"), "not opened");
  EXPECT_EQ(ReadDevice(u"fv0:Shell:10"), "not opened");

  using Blocks = EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL;
  static Blocks blocks = {.GetPhysicalAddress =
                              [](Blocks*, EFI_PHYSICAL_ADDRESS* address) EFIAPI {
                                *address = reinterpret_cast<uintptr_t>("the volume's bytes");
                                return EFI_SUCCESS;
                              },
                          .GetBlockSize =
                              [](Blocks*, EFI_LBA block, UINTN* size, UINTN* count) EFIAPI {
                                *size = block == 0 ? 2 : 3;
                                *count = 2;
                                return block < 4 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
                              }};
  machine.Install(Blocks::GUID, &blocks, RefreshDeviceTables().firmwareVolumes[0]);
  EXPECT_EQ(ReadDevice(u"fv0:"), "the volume");
}

TEST_F(FileLayerTest, ALoadFileDeviceIsReadWholeAndCannotSeek) {
  static EFI_LOAD_FILE_PROTOCOL loader = {
      [](EFI_LOAD_FILE_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN, UINTN* size, void* buffer) EFIAPI {
        if (std::exchange(*size, 4) < 4) return EFI_BUFFER_TOO_SMALL;
        std::memcpy(buffer, "load", 4);
        return EFI_SUCCESS;
      }};
  machine.Install(EFI_LOAD_FILE_PROTOCOL::GUID, &loader);
  const std::unique_ptr<DeviceFile> file = DeviceFileOpen("l0:", EFI_FILE_MODE_READ);
  ASSERT_NE(file, nullptr);
  sandbox::Bytes data(file->Size());
  size_t count = 0;
  for (int time = 0; time < 2; ++time) EXPECT_EQ(file->Read(data, count), EFI_SUCCESS);
  EXPECT_EQ(data, Text("load"));
  EXPECT_EQ(file->Seek(0, SeekOrigin::Start), EFI_UNSUPPORTED);
}

}  // namespace
