// The driver's entry on the virtual board: what it publishes, when the power-on screen starts, and its failures.
#include <gtest/gtest.h>

#include "engine/hii/hii_strings.h"
#include "platform/firmware.h"
#include "platform/uefi/bgrt_invalidate.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/hii_string.h"
#include "platform/uefi/pointer_cursor.h"
#include "platform/uefi/post_services.h"
#include "post/flow/consoles.h"
#include "post/flow/post_screen.h"
#include "post/post_session.h"
#include "sandbox/machine.h"

namespace {

class ModuleEntry : public testing::Test {
 protected:
  ModuleEntry() { machine.InstallBoard(); }

  // The numbers of interfaces, events and package lists.
  std::array<size_t, 3> Published() {
    auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    UINTN size = 0;
    database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, nullptr);
    return {machine.ProtocolCount(), machine.EventCount(), size / sizeof(EFI_HII_HANDLE)};
  }

  // How often two reads of another driver's strings ask for the package's languages.
  size_t LanguageQueriesOfTwoReads() {
    void* theirs = machine.AddPackageList({}, {machine.StringPackage("en-US", {u"Disk"})});
    const size_t before = machine.HiiLanguageQueries();
    for (int read = 0; read < 2; ++read) EXPECT_EQ(GetHiiString(theirs, 1, "en-US"), u"Disk");
    return machine.HiiLanguageQueries() - before;
  }

  sandbox::Machine machine;
  EFI_FORM_BROWSER2_PROTOCOL stockBrowser = {};
};

TEST_F(ModuleEntry, PublishesThreeProtocolsOnOneHandleAndItsStrings) {
  machine.Install(stockBrowser.GUID, &stockBrowser);
  machine.UninstallAll(PointerCursorProtocol::GUID);
  ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);

  const auto handles = LocateHandles(PostServicesProtocol::GUID);
  EXPECT_EQ(handles.size(), 1u);
  EXPECT_EQ(LocateHandles(EFI_FORM_BROWSER2_PROTOCOL::GUID), handles);
  EXPECT_EQ(LocateHandles(BgrtInvalidateProtocol::GUID), handles);

  auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  char16_t name[32];
  UINTN size = sizeof name;
  ASSERT_EQ(strings->GetString(strings, "en-US", SetupHiiHandle, 1, name, &size, nullptr), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"English");
  EXPECT_TRUE(IsPostScreenStarted()) << "the consoles were there, and a pointer is not needed";
}

TEST_F(ModuleEntry, StringReadsKeepThePackageLanguagesOnlyWhileTheDriverStays) {
  ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
  EXPECT_EQ(LanguageQueriesOfTwoReads(), 1u);
}

TEST_F(ModuleEntry, AFailedEntryStopsWatchingTheStrings) {
  machine.RemoveSections(machine.DriverFile(), EFI_SECTION_FREEFORM_SUBTYPE_GUID);
  EXPECT_EQ(machine.LoadDriver(), EFI_NOT_FOUND);
  EXPECT_EQ(LanguageQueriesOfTwoReads(), 2u) << "the database holds no function of the image that goes";
}

TEST_F(ModuleEntry, WithoutSetupDataLeavesNothingBehind) {
  machine.Install(stockBrowser.GUID, &stockBrowser);
  machine.RemoveSections(machine.DriverFile(), EFI_SECTION_FREEFORM_SUBTYPE_GUID);
  const auto published = Published();
  const size_t poolBytes = machine.Pool().Usage().bytes;
  EXPECT_EQ(machine.LoadDriver(), EFI_NOT_FOUND);
  EXPECT_EQ(Published(), published);
  EXPECT_LT(machine.Pool().Usage().bytes - poolBytes, EFI_PAGE_SIZE) << "only the empty setup tables may stay";
  EXPECT_EQ(LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(), &stockBrowser);
}

// The firmware refuses to watch this protocol.
EFI_GUID refused;
decltype(EFI_BOOT_SERVICES::RegisterProtocolNotify) registerNotify;
EFI_STATUS EFIAPI RefusingRegister(const EFI_GUID* protocol, EFI_EVENT event, void** registration) {
  return *protocol == refused ? EFI_OUT_OF_RESOURCES : registerNotify(protocol, event, registration);
}

TEST_F(ModuleEntry, AConsoleThatCannotBeWatchedIsLeftOut) {
  refused = PointerCursorProtocol::GUID;
  registerNotify = std::exchange(BootServices()->RegisterProtocolNotify, RefusingRegister);
  ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
  EXPECT_TRUE(IsPostScreenStarted());
  EXPECT_TRUE(LocateProtocol<PostServicesProtocol>());
}

TEST_F(ModuleEntry, FailedNotificationGivesThePlatformItsBrowserBack) {
  refused = EFI_GRAPHICS_OUTPUT_PROTOCOL::GUID;
  registerNotify = std::exchange(BootServices()->RegisterProtocolNotify, RefusingRegister);
  machine.Install(stockBrowser.GUID, &stockBrowser);
  const auto published = Published();
  EXPECT_EQ(machine.LoadDriver(), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(Published(), published);
  EXPECT_EQ(LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(), &stockBrowser);
}

TEST_F(ModuleEntry, ScreenWaitsForADisplayOnADeviceAndForConsoleInput) {
  auto* display = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  machine.UninstallAll(display->GUID);
  machine.Install(display->GUID, display);
  auto* input = std::exchange(SystemTable()->ConIn, nullptr);
  ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
  EXPECT_EQ(CurrentPost().graphicsOutput, nullptr);

  machine.Install(display->GUID, display, machine.Install(EFI_DEVICE_PATH_PROTOCOL::GUID, &END_DEVICE_PATH));
  EXPECT_EQ(CurrentPost().graphicsOutput, display);
  EXPECT_FALSE(IsPostScreenStarted());

  SystemTable()->ConIn = input;
  machine.Install(input->GUID, input);
  EXPECT_TRUE(IsPostScreenStarted());
}

TEST_F(ModuleEntry, BootsFromADriveInEachPowerCycle) {
  machine.AddDrive(sandbox::Bus::USB).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.AddProgram("system"));
  for (int cycle = 0; cycle < 2; ++cycle) {
    machine.PowerCycle();
    machine.Screen().Screenshot("power_on");
    EXPECT_EQ(machine.RunUntilStopped(), sandbox::Stop::HALTED);
    EXPECT_EQ(machine.StartedPrograms(), std::vector<std::string>{"system"});
  }
}

}  // namespace
