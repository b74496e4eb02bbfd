/*
 * Checks how volumes are listed and named, and how files on them are opened, read, written and
 * listed by paths such as fs0:\a. Simulated drives are attached first and EnumerateFileSystems is
 * called afterwards; the resulting list is what the path functions resolve the volume number
 * against. Failures are provoked through the drive's capacity and read errors, or by paths that
 * must not resolve.
 */
#include "pages/files/file_access.h"

#include <gtest/gtest.h>

#include "engine/support/device_paths.h"
#include "platform/firmware.h"
#include "platform/uefi/block_io.h"
#include "sandbox/machine.h"

namespace {

using sandbox::Bus;

// Marks folders with a slash and sorts by character code, capitals before small letters, so the
// order of the listing itself is not checked.
std::vector<std::u16string> Names(const DirectoryListing& listing) {
  std::vector<std::u16string> names;
  for (const DirectoryEntry& entry : listing) names.push_back(entry.name + (entry.isDirectory ? u"/" : u""));
  std::ranges::sort(names);
  return names;
}

// The file system counts less than the drive holds, while the boot list names the drive by its whole size.
void SetSizes(sandbox::Drive& drive, uint64_t diskBytes, uint64_t volumeBytes) {
  EFI_BLOCK_IO_MEDIA& media = *HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(drive.DiskHandle())->Media;
  // LastBlock is the number of the last block, not the count: 64 MB in blocks of 512 bytes would
  // give 131072 - 1.
  media.LastBlock = diskBytes / media.BlockSize - 1;
  drive.SetCapacity(volumeBytes);
}

TEST(FileSystems, UsbLabelsCountUsbVolumesButPathsCountAllAndGiveTheDrivesSize) {
  sandbox::Machine machine;
  SetSizes(machine.AddDrive(Bus::SATA), 500 << 20, 497 << 20);
  SetSizes(machine.AddDrive(Bus::USB), 64 << 20, 62 << 20);
  machine.AddDrive(Bus::NVME);

  const FileSystemList list = EnumerateFileSystems();
  ASSERT_EQ(list.volumes.size(), 3u);
  EXPECT_EQ(list.volumes[0].label, u"fs0:\\ [500 MB]");
  ASSERT_EQ(list.usbVolumes.size(), 1u);
  // The label numbers the drive among USB volumes only, while the name keeps its place among all
  // volumes, which is the one paths use. The size is the disk's 64 MB, not the volume's 62.
  EXPECT_EQ(list.usbVolumes[0].label, u"fs0:\\ [USB 64 MB]");
  EXPECT_EQ(list.usbVolumes[0].name, u"fs1:\\");
}

TEST(FileSystems, TellsUsbDrivesByTheirDevicePath) {
  using Node = EFI_DEVICE_PATH_PROTOCOL;
  constexpr Node USB = {MESSAGING_DEVICE_PATH, MSG_USB_DP, sizeof(Node)};
  constexpr Node SATA = {MESSAGING_DEVICE_PATH, MSG_SATA_DP, sizeof(Node)};
  constexpr Node DISC = {MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, sizeof(Node)};
  // Of several messaging nodes the first decides, so USB before SATA counts and SATA before USB
  // does not. A disc behind USB and an empty path do not count either.
  const std::pair<std::vector<Node>, bool> cases[] = {
      {{USB, USB}, true}, {{USB, SATA}, true}, {{SATA, USB}, false}, {{USB, DISC}, false}, {{}, false}};

  sandbox::Machine machine;
  auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(machine.AddDrive(Bus::SATA).PartitionHandle());
  // Declared outside the loop because the installed paths are used by pointer, and handles from
  // earlier rounds are still enumerated in later ones.
  std::array<DevicePath, std::size(cases)> paths;
  for (size_t i = 0; i < paths.size(); ++i) {
    for (const Node& node : cases[i].first) paths[i].Append(node);
    const EFI_HANDLE handle = machine.Install(Node::GUID, paths[i].get());
    machine.Install(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID, volume, handle);
    const auto usb = EnumerateFileSystems().usbVolumes;
    EXPECT_EQ(std::ranges::count(usb, handle, &FileSystemVolume::handle) == 1, cases[i].second) << i;
  }
}

TEST(FileAccess, PathsOutsideTheListOpenNothing) {
  sandbox::Machine machine;
  machine.AddDrive(Bus::USB).Write(u"\\a", {1});
  const FileSystemList list = EnumerateFileSystems();
  EXPECT_EQ(ParseFsIndex(u"fs12:\\x"), 12u);
  EXPECT_TRUE(OpenFileByPath(list, u"fs0:\\a"));
  // In order: no such volume, no backslash, a number of 2 to the power of 64, a missing file and
  // an empty path. Wrapped to 64 bits, that number would become 0 and open the file that does
  // exist on fs0.
  for (const auto* path : {u"fs1:\\a", u"fs0:a", u"fs18446744073709551616:\\a", u"fs0:\\b", u""}) {
    EXPECT_FALSE(OpenFileByPath(list, path));
  }
}

TEST(FileAccess, ReadsAndWritesWholeFilesOrFails) {
  sandbox::Machine machine;
  sandbox::Drive& drive = machine.AddDrive(Bus::USB);
  const FileSystemList list = EnumerateFileSystems();
  const sandbox::Bytes content(1000, 7);
  const OpenFile file = OpenFileByPath(list, u"fs0:\\new", FILE_MODE_CREATE);
  ASSERT_EQ(WriteWholeFile(*file, content), EFI_SUCCESS);
  EXPECT_EQ(drive.Read(u"\\new"), content);
  // Reads through the same open file, so reading must start at the beginning wherever the writing
  // ended.
  EXPECT_TRUE(std::ranges::equal(ReadWholeFile(*file), content));

  EXPECT_EQ(WriteWholeFile(*file, {}), EFI_INVALID_PARAMETER);
  drive.SetCapacity(1500);
  EXPECT_EQ(WriteWholeFile(*file, sandbox::Bytes(2000)), EFI_VOLUME_FULL);
  drive.FailReads(true);
  // A failed read gives an empty result, not part of the content.
  EXPECT_TRUE(ReadWholeFile(*file).empty());
}

TEST(FileAccess, ListsFoldersAndMatchingFiles) {
  sandbox::Machine machine;
  sandbox::Drive& drive = machine.AddDrive(Bus::USB);
  const std::u16string longName = std::u16string(200, u'n') + u".cap";
  // Writing sub\c.cap is what creates the folder sub. The long name has 204 characters and must
  // come back uncut.
  for (const std::u16string name : {u"A.CAP", u"b.Cap", u"x.cap.bak", u"notes.txt", u"sub\\c.cap", longName.c_str()}) {
    drive.Write(u"\\bios\\" + name, sandbox::Bytes(300));
  }
  const FileSystemList list = EnumerateFileSystems();

  const auto listing = ListDirectory(list, u"fs0:\\bios", {u".cap", u".CAP"});
  ASSERT_TRUE(listing);
  // An extension matches in the given case and anywhere in the name: b.Cap is left out, x.cap.bak
  // is kept. Folders are listed without matching.
  EXPECT_EQ(Names(*listing), (std::vector<std::u16string>{u"../", u"A.CAP", longName, u"sub/", u"x.cap.bak"}));
  EXPECT_EQ(std::ranges::find(*listing, u"A.CAP", &DirectoryEntry::name)->size, 300u);
  EXPECT_FALSE(ListDirectory(list, u"fs0:\\bios\\A.CAP", {u".cap"}));
  // Holds after the refused listing of a file too, so that path must also close what it opened.
  EXPECT_EQ(drive.OpenFiles(), 0u);
}

}  // namespace
