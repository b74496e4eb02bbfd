#include <gtest/gtest.h>

#include "sandbox/machine.h"
#include "update/archives.h"
#include "update/net/update_archive.h"
#include "update/net/update_index.h"
#include "update/net/usb_copy.h"

namespace {

using sandbox::Bytes;

std::string Group(const std::string& version, const std::string& path) {
  return "<version> " + version + "\r\n<release-date>\t15/08/2019\r\n<path>" + path + "\r\n";
}

TEST(UpdateIndex, TheHighestWholeGroupComesWithItsOwnPath) {
  sandbox::Machine machine;
  const std::string older = Group("0801", "\\old\\A.ZIP"), newer = Group("0802", "\\pub\\x\\B.ZIP");
  const struct {
    std::string text;
    size_t count;
  } cases[] = {
      {older + "remarks\r\n" + newer, 2},
      {newer + older, 2},
      {newer + "<version> 9999\r\n", 1},
      {"<version> 9999\r\n" + newer, 1},
      {Group("9999", "no separator") + newer, 1},
      {"<version>9999\r\n<release-date>2019\r\n<path>\\C.ZIP\r\n" + newer, 1},
  };
  for (const auto& [text, count] : cases) {
    SCOPED_TRACE(text);
    const UpdateIndex index = AnalyzeIdx(text);
    const IndexEntry& newest = index.entries[0];
    EXPECT_EQ(index.count, count);
    EXPECT_EQ(newest.Version, 802u);
    EXPECT_EQ(newest.ROMPath + u"|" + newest.Name, u"\\pub\\x|B.ZIP");
    EXPECT_EQ(std::tuple(newest.releaseDate.Day, newest.releaseDate.Month, newest.releaseDate.Year),
              std::tuple(15, 8, 19));
  }
  EXPECT_EQ(AnalyzeIdx(Group("0900", "/pub/C.ZIP") + older).entries[0].Name, u"C.ZIP");
  EXPECT_EQ(AnalyzeIdx("").entries[0].Version, 501u);

  std::string many;
  for (int version = 1; version <= 25; ++version) many += Group(std::to_string(version), "/A.ZIP");
  EXPECT_EQ(AnalyzeIdx(many).entries[0].Version, 20u);

  // Broken groups count towards the limit as well, or a text of tags alone would hold up the screen.
  std::string broken;
  for (int group = 1; group <= 20; ++group) broken += "<version> 0900\r\n";
  const UpdateIndex stopped = AnalyzeIdx(broken + newer);
  EXPECT_EQ(std::tuple(stopped.count, stopped.entries[0].Version), std::tuple(0u, 501u));
  const UpdateIndex reached = AnalyzeIdx(broken.substr(broken.find('\n') + 1) + newer);
  EXPECT_EQ(std::tuple(reached.count, reached.entries[0].Version), std::tuple(1u, 802u));
}

const Bytes CONTENTS(5000, 'x');

TEST(UpdateArchive, AnEntryKeepsOnlyTheEndOfItsName) {
  sandbox::Machine machine;
  const std::pair<std::string, std::u16string> cases[] = {
      {"A.CAP", u"A.CAP"},
      {"..\\EFI/BOOT\\B.EFI", u"B.EFI"},
      {std::string(300, 'n'), std::u16string(127, u'n')},
  };
  for (const auto& [stored, name] : cases) {
    ArchiveEntry entry;
    ASSERT_EQ(UnzipRom(MakeZip(stored, CONTENTS), entry), EFI_SUCCESS);
    EXPECT_EQ(entry.name, name);
    EXPECT_TRUE(std::ranges::equal(entry.data, CONTENTS));
  }
}

TEST(UpdateArchive, EveryMismatchIsACrcError) {
  sandbox::Machine machine;
  const Bytes good = MakeZip("A.CAP", CONTENTS);
  std::vector<Bytes> archives = {MakeZip("", CONTENTS), MakeZip("EFI/", CONTENTS), MakeZip("a/..", CONTENTS)};
  for (size_t size = 0; size < good.size(); ++size) archives.emplace_back(good.begin(), good.begin() + size);
  // The CRC, the two sizes at both ends, and the first byte of the stream.
  for (const size_t offset : {14, 18, 21, 22, 25, 38}) {
    for (const int change : {-1, 1}) {
      Bytes& archive = archives.emplace_back(good);
      archive.resize(good.size() + 100);
      archive[offset] += change;
    }
  }
  for (const Bytes& archive : archives) {
    ArchiveEntry entry;
    EXPECT_EQ(UnzipRom(archive, entry), EFI_CRC_ERROR) << &archive - archives.data();
    EXPECT_FALSE(entry.data);
  }
}

// The copy is made before the user has said yes to the update, and a file of that name may be the user's way back.
TEST(UsbCopy, GoesOnEveryUsbDriveWithoutSuchAFileAndLeavesNoPartOfOne) {
  sandbox::Machine machine;
  sandbox::Drive& full = machine.AddDrive(sandbox::Bus::USB);
  sandbox::Drive& internal = machine.AddDrive(sandbox::Bus::SATA);
  sandbox::Drive& users = machine.AddDrive(sandbox::Bus::USB);
  sandbox::Drive& stick = machine.AddDrive(sandbox::Bus::USB);
  full.SetCapacity(100);
  const Bytes mine(9000, 'o');
  users.Write(u"\\a.cap", mine);
  EXPECT_EQ(CopyFileToUSB(u"A.CAP", CONTENTS), EFI_SUCCESS);
  EXPECT_EQ(stick.Read(u"\\A.CAP"), CONTENTS);
  EXPECT_EQ(users.Read(u"\\a.cap"), mine);
  EXPECT_EQ(users.Files().size(), 1u);
  EXPECT_TRUE(full.Files().empty());
  EXPECT_TRUE(internal.Files().empty());
  EXPECT_EQ(stick.OpenFiles() + full.OpenFiles() + users.OpenFiles(), 0u);
  // Nor is the copy itself replaced by the next.
  EXPECT_EQ(CopyFileToUSB(u"A.CAP", mine), EFI_WRITE_PROTECTED);
  EXPECT_EQ(stick.Read(u"\\A.CAP"), CONTENTS);
}

// The name comes from the server, which must not pick one of the user's files.
TEST(UsbCopy, OnlyAnUpdateFileIsWritten) {
  sandbox::Machine machine;
  sandbox::Drive& stick = machine.AddDrive(sandbox::Bus::USB);
  const Bytes mine(9000, 'o');
  const std::u16string longest = std::u16string(123, u'n') + u".Cap";
  for (const std::u16string& name : std::initializer_list<std::u16string>{u"BACKUP.ZIP", u"STARTUP.NSH", u"A.CAP.EFI",
                                                                          u".cap", u"EFI\\A.CAP", u"n" + longest}) {
    stick.Write(u"\\" + name, mine);
    EXPECT_EQ(CopyFileToUSB(name, CONTENTS), EFI_ACCESS_DENIED);
    EXPECT_EQ(stick.Read(u"\\" + name), mine);
  }
  for (const std::u16string& name : {std::u16string(u"a.cap"), longest}) {
    EXPECT_EQ(CopyFileToUSB(name, CONTENTS), EFI_SUCCESS);
    EXPECT_EQ(stick.Read(u"\\" + name), CONTENTS);
  }
}

}  // namespace
