// The sandbox's own machinery. A fault here would let other tests pass that should not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/heap.h"
#include "platform/pool.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_string.h"
#include "sandbox/machine.h"

namespace sandbox {
namespace {

constexpr EFI_GUID TEST_GUID = Guid("0B1D1C55-7A39-4D0B-9E55-2C4E8D7F6A01");

// Parks a task started by the machine until the test types a key. Where no key can come, the wait
// ends the process with the "hang" message that the death test looks for.
char16_t WaitForCharacter() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = SystemTable()->ConIn;
  UINTN index;
  EFI_INPUT_KEY key;
  BootServices()->WaitForEvent(1, &input->WaitForKey, &index);
  input->ReadKeyStroke(input, &key);
  return key.UnicodeChar;
}

// Goes through the runtime service, so the write is counted and meets the faults set on Nvram,
// which Nvram::Set would bypass.
EFI_STATUS WriteByte(const char16_t* name, uint32_t attributes, uint8_t value) {
  return RuntimeServices()->SetVariable(name, &TEST_GUID, attributes, 1, &value);
}

// The innermost waiting task gets the keys. The first takes a and b, the second starts on top of
// it and takes c, and d goes to the first again, as the second has ended. Enter ends the first
// loop without being added.
TEST(Sandbox, TasksWaitForInputAndNest) {
  Machine machine;
  std::u16string seen;
  machine.Start([&] {
    for (char16_t c; (c = WaitForCharacter()) != u'\r';) seen += c;
  });
  machine.Type(u"ab");
  // The braced list is complete before anything is appended, so the bracket characters and the c
  // between them reach seen together.
  machine.Start([&] { seen += {u'<', WaitForCharacter(), u'>'}; });
  machine.Type(u"cd");
  EXPECT_TRUE(machine.Running());
  machine.Press(key::ENTER);
  EXPECT_FALSE(machine.Running());
  EXPECT_EQ(seen, u"ab<c>d");
}

// With a period of 100 ms, a stall of 350 ms passes the ticks due at 100, 200 and 300.
TEST(Sandbox, TimersFollowVirtualTimeAndWaitForTheTpl) {
  Machine machine;
  int ticks = 0;
  struct Tick {
    static void EFIAPI Count(EFI_EVENT, void* count) { ++*static_cast<int*>(count); }
  };
  EFI_EVENT timer;
  BootServices()->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Tick::Count, &ticks, &timer);
  BootServices()->SetTimer(timer, TimerPeriodic, 100 * TIMER_UNITS_PER_MS);
  const uint64_t start = ReadTimeStampCounter();
  machine.Run([] { BootServices()->Stall(350'000); });
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(ReadTimeStampCounter() - start, 350 * MILLISECOND);
  {
    // The timer notifies at TPL_CALLBACK, so holding that level keeps its callback back. Time
    // moves on to 650 ms, past 400, 500 and 600, but the missed ticks merge into one when the lock
    // goes: 4, not 6.
    const ScopedTpl lock(TPL_CALLBACK);
    machine.Clock().Advance(300);
    EXPECT_EQ(ticks, 3);
  }
  EXPECT_EQ(ticks, 4);
  // The loop only reads the counter, so it can end only if virtual time passes meanwhile. The
  // ticks at 700, 800, 900 and 1000 ms bring the count from 4 to 8.
  machine.Run([&] {
    while (ReadTimeStampCounter() < start + SECOND) continue;
  });
  EXPECT_EQ(ticks, 8);
}

TEST(Sandbox, PoolCountsTheDriversMemoryOnly) {
  Machine machine;
  const PoolUsage before = machine.Pool().Usage();
  { SCOPED_TRACE("the framework's own memory"); }
  // The drive, its file and the stored variable are the sandbox's own storage, so they must leave
  // the driver's figures alone.
  machine.AddDrive(Bus::USB).Write(u"\\a\\b", Bytes(100));
  WriteByte(u"Kept", VARIABLE_NV_BS, 1);
  EXPECT_EQ(machine.Pool().Usage(), before);

  // Declared outside the task, so that its block outlives Run and is still live when the usage is
  // compared: 100 bytes from the fibre and 20 from the test's own code make 2 blocks and 120
  // bytes.
  std::unique_ptr<uint8_t[]> onFibre;
  machine.Run([&] { onFibre.reset(new uint8_t[100]); });
  std::unique_ptr<uint8_t[]> direct(new uint8_t[20]);
  // Neither array has an initialiser, so this expects the allocator itself to hand out zeroed
  // memory, up to the last byte.
  EXPECT_EQ(onFibre[99] | direct[19], 0);
  EXPECT_EQ(machine.Pool().Usage(), (PoolUsage{before.blocks + 2, before.bytes + 120}));
  onFibre.reset();
  direct.reset();
  EXPECT_EQ(machine.Pool().Usage(), before);
}

// Many blocks, freed in an order unlike that of their allocation, so that they leave the middle of the chain.
TEST(Sandbox, PoolKeepsEveryBlockThroughManyAllocationsAndFreesInAnyOrder) {
  constexpr size_t BLOCKS = 5000;
  Machine machine;
  std::vector<void*> blocks;
  // The vector takes its room before Usage() is read, as growing inside the loop would be counted
  // as well.
  blocks.reserve(BLOCKS);
  const PoolUsage before = machine.Pool().Usage();
  size_t bytes = 0;
  for (size_t i = 0; i < BLOCKS; ++i) {
    // Sizes run from 1 to 61 and start over: block 60 has 61 bytes, block 61 has 1. The same
    // formula gives the size back when a block is freed.
    blocks.push_back(AllocateBootPool(i % 61 + 1));
    bytes += i % 61 + 1;
  }
  EXPECT_EQ(machine.Pool().Usage(), (PoolUsage{before.blocks + BLOCKS, before.bytes + bytes}));
  size_t freed = 0;
  // Frees every third block from the end, 4998 down to 0, which is 1667 blocks and leaves 3333
  // scattered ones for the forward pass. The decrement sits in the condition because an unsigned
  // index cannot go below 0.
  for (size_t i = BLOCKS; i-- > 0;) {
    if (i % 3 != 0) continue;
    FreeBootPool(blocks[i]);
    bytes -= i % 61 + 1;
    ++freed;
  }
  EXPECT_EQ(machine.Pool().Usage(), (PoolUsage{before.blocks + BLOCKS - freed, before.bytes + bytes}));
  for (size_t i = 0; i < BLOCKS; ++i) {
    if (i % 3 != 0) FreeBootPool(blocks[i]);
  }
  EXPECT_EQ(machine.Pool().Usage(), before);
}

// The database keeps each string package from one export to the next, as long as its strings stay as they are.
TEST(Sandbox, AnExportShowsTheStringsAsTheyAreNow) {
  Machine machine;
  EFI_HII_HANDLE handle = machine.AddPackageList(TEST_GUID, {Machine::StringPackage("en-US", {u"Before"})});
  EFI_HII_DATABASE_PROTOCOL* database = nullptr;
  EFI_HII_STRING_PROTOCOL* strings = nullptr;
  ASSERT_EQ(
      BootServices()->LocateProtocol(&EFI_HII_DATABASE_PROTOCOL::GUID, nullptr, reinterpret_cast<void**>(&database)),
      EFI_SUCCESS);
  ASSERT_EQ(BootServices()->LocateProtocol(&EFI_HII_STRING_PROTOCOL::GUID, nullptr, reinterpret_cast<void**>(&strings)),
            EFI_SUCCESS);
  // Asks for the size anew on each call, since a changed or added string can change the length of
  // the list.
  const auto exported = [&] {
    UINTN size = 0;
    EXPECT_EQ(database->ExportPackageLists(database, handle, &size, nullptr), EFI_BUFFER_TOO_SMALL);
    Bytes list(size);
    EXPECT_EQ(database->ExportPackageLists(database, handle, &size,
                                           reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data())),
              EFI_SUCCESS);
    return list;
  };
  // Looks for the raw UTF-16 bytes without a terminator, so the text is found wherever it lies in
  // the list.
  const auto holds = [](const Bytes& list, std::u16string_view text) {
    const auto bytes = BytesAt(text.data(), text.size() * sizeof(char16_t));
    return !std::ranges::search(list, bytes).empty();
  };
  // This export has to come before SetString: it gives the database a package to keep, which the
  // change must then replace.
  EXPECT_TRUE(holds(exported(), u"Before"));
  ASSERT_EQ(strings->SetString(strings, handle, 1, "en-US", u"After", nullptr), EFI_SUCCESS);
  EXPECT_TRUE(holds(exported(), u"After"));
  EXPECT_FALSE(holds(exported(), u"Before"));
  EFI_STRING_ID added = 0;
  ASSERT_EQ(strings->NewString(strings, handle, &added, "en-US", nullptr, u"Added", nullptr), EFI_SUCCESS);
  EXPECT_TRUE(holds(exported(), u"Added"));
}

// Blocks that reach id 0, by repeating its text or by skipping past the last id, give it a text too; the export of such
// a package must still fit the size that the database gave for it.
TEST(Sandbox, AStringPackageWithATextForIdZeroIsExportedWithinItsSize) {
  constexpr uint8_t UCS2 = 0x14, DUPLICATE = 0x20, SKIP2 = 0x21, END = 0x00;
  // The first case makes a string repeat the text of id 0. The second skips 65535 ids from id 1,
  // and 65536 wraps to 0 in 16 bits, so B becomes the text of id 0.
  for (const Bytes& blocks : {Bytes{DUPLICATE, 0, 0, END}, Bytes{SKIP2, 0xFF, 0xFF, UCS2, 'B', 0, 0, 0, END}}) {
    Machine machine;
    Bytes package = Machine::StringPackage("en-US", {u"A"});
    // Cuts the package where its only string begins, which drops the end block too; the
    // replacement blocks therefore bring their own.
    const auto block = std::ranges::search(package, Bytes{UCS2, 'A', 0, 0, 0}).begin();
    ASSERT_NE(block, package.end());
    package.erase(block, package.end());
    package.insert(package.end(), blocks.begin(), blocks.end());
    // The package header packs the length into the low 24 bits and the type into the top byte. It
    // must be written again because the new blocks differ in length from the old.
    const uint32_t length = package.size() | uint32_t{EFI_HII_PACKAGE_STRINGS} << 24;
    std::memcpy(package.data(), &length, sizeof length);
    EFI_HII_HANDLE handle = machine.AddPackageList(TEST_GUID, {package});
    EFI_HII_DATABASE_PROTOCOL* database = nullptr;
    ASSERT_EQ(
        BootServices()->LocateProtocol(&EFI_HII_DATABASE_PROTOCOL::GUID, nullptr, reinterpret_cast<void**>(&database)),
        EFI_SUCCESS);
    UINTN size = 0;
    ASSERT_EQ(database->ExportPackageLists(database, handle, &size, nullptr), EFI_BUFFER_TOO_SMALL);
    // Exactly as large as the size the database gave, so an export that needs more cannot go
    // unnoticed in spare room.
    PoolBuffer list = PoolBuffer::Zeroed(size);
    auto* header = reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
    EXPECT_EQ(database->ExportPackageLists(database, handle, &size, header), EFI_SUCCESS);
  }
}

TEST(Sandbox, FailedAllocationsDrawOnTheReserveAndThenStopTheMachine) {
  Machine machine;
  machine.Run([&] {
    // Counting starts at the next allocation, so the fault is set inside the task, directly before
    // the three allocations. Only the second fails, and the reserve serves it in place of the
    // pool.
    machine.Pool().FailNth(2);
    const auto first = std::make_unique<int>(), second = std::make_unique<int>(), third = std::make_unique<int>();
    EXPECT_FALSE(IsHeapReserveBlock(first.get()) || IsHeapReserveBlock(third.get()));
    EXPECT_TRUE(IsHeapReserveBlock(second.get()));
    machine.Pool().FailFromNth(1);
    // A direct pool allocation does not fall back on the reserve; its caller gets null.
    EXPECT_EQ(AllocateBootPool(1), nullptr);
    // One MiB is more than the reserve can give. The machine stops here, and the next line fails
    // the test if it is ever reached.
    const Bytes tooLarge(1 << 20);
    ADD_FAILURE() << tooLarge.size();
  });
  EXPECT_EQ(machine.Stopped(), Stop::COLD_RESET);
  EXPECT_TRUE(machine.Text().Contains("Out of memory"));
}

// Failed and volatile writes count too: First is 1, Failed 2, Volatile 3 and Last 4. The power
// goes after the fourth, so TooLate is not stored.
TEST(Sandbox, OnlyNonVolatileWritesBeforeAPowerCutSurvive) {
  Machine machine;
  machine.Nvram().FailNthWrite(2);
  machine.Nvram().CutPowerAfterNthWrite(4);
  machine.Run([] {
    EXPECT_EQ(WriteByte(u"First", VARIABLE_NV_BS, 1), EFI_SUCCESS);
    EXPECT_EQ(WriteByte(u"Failed", VARIABLE_NV_BS, 2), EFI_DEVICE_ERROR);
    WriteByte(u"Volatile", VARIABLE_BS, 3);
    WriteByte(u"Last", VARIABLE_NV_BS, 4);
    WriteByte(u"TooLate", VARIABLE_NV_BS, 5);
  });
  EXPECT_EQ(machine.Stopped(), Stop::POWER_CUT);
  machine.Restart();
  const std::vector<Variable> expected = {{u"First", TEST_GUID, VARIABLE_NV_BS, {1}},
                                          {u"Last", TEST_GUID, VARIABLE_NV_BS, {4}}};
  EXPECT_EQ(machine.Nvram().All(), expected);
  // First exists without runtime access, and a write with other attributes is refused, even though
  // the value is the same.
  EXPECT_EQ(WriteByte(u"First", VARIABLE_NV_BS_RT, 1), EFI_INVALID_PARAMETER);
}

// The heap's reserve stands for all the driver's globals: one that was not renewed would be spent the second time.
TEST(Sandbox, RestartRenewsTheDriversGlobals) {
  Machine machine;
  for (int cycle = 0; cycle < 3; ++cycle) {
    machine.Pool().FailFromNth(1);
    // The pool refuses everything, so these 204,800 bytes must come from the reserve. The block is
    // not freed, which leaves its renewal to Restart.
    machine.Run([] { EXPECT_TRUE(IsHeapReserveBlock(HeapAllocate(200 << 10))); });
    ASSERT_FALSE(machine.Stopped());
    machine.Restart();
  }
}

TEST(Sandbox, ProgramsStartFromDrivesThatSurviveARestart) {
  Machine machine;
  Drive& drive = machine.AddDrive(Bus::NVME);
  // AddProgram gives the bytes of a file that LoadImage accepts and that runs the function when
  // started. EFI_ABORTED is returned so that the program's own status can be told from a plain
  // success.
  drive.Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.AddProgram("loader", [](const Launch&) { return EFI_ABORTED; }));
  drive.Write(u"\\junk.efi", {1, 2, 3});
  machine.Restart();
  EFI_HANDLE image;
  const auto load = [&](std::u16string_view name) {
    const Bytes path = drive.FilePath(name);
    return BootServices()->LoadImage(
        true, ImageHandle(), reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data()), nullptr, 0, &image);
  };
  EXPECT_EQ(load(u"\\missing.efi"), EFI_NOT_FOUND);
  EXPECT_EQ(load(u"\\junk.efi"), EFI_UNSUPPORTED);
  // The file was written in capitals, so this also checks that names are matched without regard to
  // case.
  ASSERT_EQ(load(u"\\efi\\boot\\bootx64.efi"), EFI_SUCCESS);
  EXPECT_EQ(BootServices()->StartImage(image, nullptr, nullptr), EFI_ABORTED);
  EXPECT_EQ(machine.StartedPrograms(), std::vector<std::string>{"loader"});
  // Counts files left open by the failed loads as well as by the successful one.
  EXPECT_EQ(drive.OpenFiles(), 0u);
}

void FillPixel(int x, int y, uint32_t color) {
  auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  ASSERT_TRUE(graphics);
  // In little-endian memory 0x123456 lies as 56 34 12 00, which is the blue, green, red, reserved
  // order of a Blt pixel, so the colour needs no conversion.
  graphics->Blt(graphics, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(&color), EfiBltVideoFill, 0, 0,
                static_cast<size_t>(x), static_cast<size_t>(y), 1, 1, 0);
}

// The reference pictures of the tour and the gallery rest on this.
TEST(Sandbox, AScreenDiffersFromAPictureInOnePixelOrInSize) {
  Machine machine;
  const std::string reference = machine.Screen().Screenshot("sandbox_reference");
  EXPECT_EQ(machine.Screen().CompareWith(reference, "sandbox_alike"), "");

  machine.Run([] { FillPixel(700, 9, 0x123456); });
  const std::string difference = machine.Screen().CompareWith(reference, "sandbox_unlike");
  EXPECT_NE(difference.find("1 pixel differs, the first at (700, 9): 0x123456 where the reference has 0x000000"),
            std::string::npos)
      << difference;
  EXPECT_NE(difference.find("sandbox_unlike_difference.png"), std::string::npos) << difference;

  // A change of size must be reported as such, before pixels are compared.
  machine.Screen().SetMode({1920, 1080});
  EXPECT_NE(machine.Screen().CompareWith(reference, "sandbox_unlike").find("the screen is 1920x1080, the reference"),
            std::string::npos);
  EXPECT_NE(machine.Screen().CompareWith(reference + ".missing", "sandbox_unlike").find("no reference picture"),
            std::string::npos);
}

TEST(Sandbox, RemakingAPictureWritesOnlyOneThatDiffers) {
  Machine machine;
  const std::string reference = machine.Screen().Screenshot("sandbox_remade");
  setenv("SETUPFRONT_REMAKE_PICTURES", "1", 1);
  const auto modified = std::filesystem::last_write_time(reference);
  EXPECT_EQ(machine.Screen().CompareWith(reference, "sandbox_remade"), "");
  // An unchanged time of writing shows that a matching reference was left alone, which the empty
  // result by itself would not.
  EXPECT_EQ(std::filesystem::last_write_time(reference), modified);

  machine.Run([] { FillPixel(3, 4, 0xFFFFFF); });
  EXPECT_EQ(machine.Screen().CompareWith(reference, "sandbox_remade"), "");
  // From here CompareWith only compares. The next call passes because the reference now holds the
  // white pixel, and the last one fails because the screen is black there again.
  unsetenv("SETUPFRONT_REMAKE_PICTURES");
  EXPECT_EQ(machine.Screen().CompareWith(reference, "sandbox_remade"), "");
  machine.Run([] { FillPixel(3, 4, 0); });
  EXPECT_NE(machine.Screen().CompareWith(reference, "sandbox_remade"), "");
}

// Each statement dies in a child process, so the machine here stays usable for the next one.
TEST(SandboxDeathTest, HangsAndMisuseEndTheTest) {
  Machine machine;
  EXPECT_DEATH(machine.Run(WaitForCharacter), "hang");
  EXPECT_DEATH(WaitForCharacter(), "hang");
  EXPECT_DEATH(BootServices()->FreePool(&machine), "not a pool block");
  // Index 5 is the first byte past a block of 5. The volatile access keeps the compiler from
  // dropping a store that nothing reads.
  EXPECT_DEATH(machine.Run([] { static_cast<volatile char*>(HeapAllocate(5))[5] = 0; }), "heap-buffer-overflow");
}

}  // namespace
}  // namespace sandbox
