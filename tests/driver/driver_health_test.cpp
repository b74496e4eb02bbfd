/*
 * Tests the health lines, repairs and messages of drivers, and the short text for device paths.
 * Two drivers are listed: the board's own, and a fake one whose callbacks answer from the
 * file-level variable sick, which the tests set beforehand. BuildDriverHealthList takes a snapshot
 * of one driver's controllers, GetControllerHealthName turns its entries into text, and
 * DriverHealthMenu acts on the chosen one. Message boxes are recorded in boxes and answered with
 * boxAnswer.
 */
#include "engine/health/driver_health.h"

#include <gtest/gtest.h>

#include "board/services/cache_driver.h"
#include "engine/forms/defaults.h"
#include "engine/health/boot_repair.h"
#include "engine/health/short_path_text.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/device_paths.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware.h"
#include "platform/uefi/post_services.h"
#include "sandbox/machine.h"

namespace {

// A nameless driver with a controller and one child of it.
struct {
  // Index 0 is the controller and index 1 its child, here and in health.
  EFI_HANDLE handles[2];
  EFI_DRIVER_HEALTH_STATUS health[2];
  // The state that Repair leaves behind. Zero is EfiDriverHealthStatusHealthy, so a repair
  // succeeds unless a test sets something else.
  EFI_DRIVER_HEALTH_STATUS afterRepair;
  EFI_HII_HANDLE strings, form;
} sick;
std::vector<std::u16string> boxes;
// For the reboot question, 0 confirms and 1 declines.
uint8_t boxAnswer;

EFI_STATUS EFIAPI GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                                  EFI_DRIVER_HEALTH_STATUS* status, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                                  EFI_HII_HANDLE* form) {
  // Only the controller, alone or with its child, is accepted. Any other handle is refused, so a
  // search through all handles finds exactly these two entries.
  if (controller != sick.handles[0] || (child && child != sick.handles[1])) return EFI_UNSUPPORTED;
  *status = sick.health[child != nullptr];
  if (form) *form = sick.form;
  if (messages) {
    *messages = static_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(AllocateZeroedBootPool(19 * sizeof(**messages)));
    // The list has room for 19 entries and the last stays zeroed, which marks its end. Eighteen
    // messages are more than one box shows.
    std::fill_n(*messages, 18, EFI_DRIVER_HEALTH_HII_MESSAGE{sick.strings, 1, 0});
  }
  return EFI_SUCCESS;
}

int repairs;
EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE, EFI_HANDLE child, EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
  sick.health[child != nullptr] = sick.afterRepair;
  ++repairs;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowBox(const char16_t*, const char16_t* message, uint8_t, uint8_t* answer) {
  boxes.push_back(message);
  *answer = boxAnswer;
  return EFI_SUCCESS;
}

class DriverHealth : public testing::Test {
 protected:
  static constexpr size_t SICK_DRIVER = 1;  // after the board's

  void SetUp() override {
    ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
    Links.post->StopPostKeyTimer();
    ASSERT_EQ(PrepareSetupData(), EFI_SUCCESS);
    LocateProtocol<PostServicesProtocol>()->ShowMessageBox = ShowBox;
    // Installed after the driver has loaded, so the fake comes second in the list, at SICK_DRIVER.
    machine.Install(protocol.GUID, &protocol);
    // The handles need only exist to be found, so they carry a null interface under a GUID that is
    // at hand.
    for (EFI_HANDLE& handle : sick.handles) handle = machine.Install(DriverHealthCountGuid, nullptr);
    sick.strings = machine.AddPackageList(DriverHealthCountGuid, {machine.StringPackage("en-US", {u"x"})});
  }

  sandbox::Machine machine;
  EFI_DRIVER_HEALTH_PROTOCOL protocol = {GetHealthStatus, Repair};
  QuestionRecord question;
};

TEST_F(DriverHealth, TheBoardsDriverIsListedAndRepaired) {
  EXPECT_EQ(GetDriverHealthName(0), u"Drive Cache Driver     Repair Required");
  EXPECT_EQ(UpdateDrvHealthCtrlCnt(0), EFI_SUCCESS);
  EXPECT_EQ(machine.Nvram().GetValue<uint64_t>(u"DrvHealthCtrlCnt", DriverHealthCountGuid), 1u);
  EXPECT_EQ(CachedValue(*FindVariableIndex(u"DrvHealthCtrlCnt", DriverHealthCountGuid))[0], 1);
  EXPECT_EQ(GetControllerHealthName(0), u"Drive Cache     Repair Required");
  DriverHealthMenu(question, 0);
  // The list is not built again here, so the menu itself must bring the line up to date after the
  // repair.
  EXPECT_EQ(GetControllerHealthName(0), u"Drive Cache     Healthy");
  EXPECT_EQ(GetControllerHealthName(1), std::nullopt);
  // Drivers 0 and 1 exist, so 2 is the first index past the end, which gives nullopt and no error.
  EXPECT_EQ(GetDriverHealthName(2), std::nullopt);
}

TEST_F(DriverHealth, TheBoardsDriverIsRepairedForABoot) {
  const VENDOR_DEVICE_PATH node = {{HARDWARE_DEVICE_PATH, HW_VENDOR_DP, sizeof(node)}, board::DRIVE_CACHE_GUID};
  // DPAddNode with a null path makes a path of this single node and its end node. The repair is
  // reached through the boot device alone, with no list built and no menu opened.
  EXPECT_EQ(RepairDriverHealth(DPAddNode(nullptr, &node.Header)), EFI_SUCCESS);
  EXPECT_EQ(GetDriverHealthName(0), u"Drive Cache Driver     Healthy");
}

TEST_F(DriverHealth, NamelessLinesAndUnknownStates) {
  // The states defined by UEFI end at 5, so 6 has no name. Its line must then lack the five spaces
  // that set a state apart.
  sick.health[1] = static_cast<EFI_DRIVER_HEALTH_STATUS>(6);
  EXPECT_TRUE(GetDriverHealthName(SICK_DRIVER)->starts_with(u"Driver At Handle "));
  ASSERT_EQ(BuildDriverHealthList(SICK_DRIVER), 2);
  EXPECT_TRUE(GetControllerHealthName(0)->ends_with(u" Child 0     Healthy"));
  EXPECT_EQ(GetControllerHealthName(1)->find(u"     "), std::u16string::npos);
}

TEST_F(DriverHealth, ARepairCanLeadOnToTheDriversForm) {
  sick.health[0] = EfiDriverHealthStatusRepairRequired;
  sick.afterRepair = EfiDriverHealthStatusConfigurationRequired;
  PageRecord& page = CurrentTables().pages.back();
  // The form handle that the driver reports is matched against the pages' HII handles, so giving
  // both the same handle makes this page the driver's form.
  page.hiiHandle = sick.form = sick.strings;
  page.flags = PAGE_FLAG_HIDDEN;
  // The page from which the menu is opened. It must become the parent of the form's page, so that
  // leaving the form leads back to it.
  question.pageIndex = 3;
  BuildDriverHealthList(SICK_DRIVER);
  DriverHealthMenu(question, 0);
  ASSERT_EQ(boxes.size(), 1u);
  // Eighteen lines would need at least 17 breaks, so 15 show that the text is cut to fit the box.
  EXPECT_EQ(std::ranges::count(boxes[0], u'\n'), 15);
  EXPECT_EQ(question.targetPageIndex, page.pageIndex);
  EXPECT_EQ(page.parentIndex, 3);
  // The form's page starts hidden and must be revealed before the question can lead to it.
  EXPECT_EQ(page.flags, 0u);
}

// The state that the line showed decides: a healthy controller only shows its messages, and one that was to be
// configured leads to its form even when it no longer says so.
TEST_F(DriverHealth, TheShownStateDecidesWhetherTheFormIsOpened) {
  PageRecord& page = CurrentTables().pages.back();
  page.hiiHandle = sick.form = sick.strings;
  for (const auto& [shown, now, leads] :
       {std::tuple{EfiDriverHealthStatusHealthy, EfiDriverHealthStatusConfigurationRequired, false},
        {EfiDriverHealthStatusConfigurationRequired, EfiDriverHealthStatusHealthy, true}}) {
    question.targetPageIndex = NO_TARGET_PAGE;
    boxes.clear();
    // The list is built while the driver reports the shown state, and only then does the driver
    // change its answer. The menu thus meets a line that no longer agrees with the driver.
    sick.health[0] = shown;
    BuildDriverHealthList(SICK_DRIVER);
    sick.health[0] = now;
    DriverHealthMenu(question, 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(question.targetPageIndex == page.pageIndex, leads);
  }
}

TEST_F(DriverHealth, ARebootIsConfirmedAndRepairsFirst) {
  sick.health[0] = EfiDriverHealthStatusRebootRequired;
  sick.health[1] = EfiDriverHealthStatusRepairRequired;
  BuildDriverHealthList(SICK_DRIVER);
  // Declining must leave the machine running. The single repair counted after both runs is that of
  // the child, which has to be carried out before the reset stops the machine.
  boxAnswer = 1;
  machine.Run([&] { DriverHealthMenu(question, 0); });
  EXPECT_EQ(boxes, std::vector<std::u16string>{u"Proceed with Sytem Reboot"});
  EXPECT_FALSE(machine.Stopped());
  boxAnswer = 0;
  machine.Run([&] { DriverHealthMenu(question, 0); });
  EXPECT_EQ(repairs, 1);
  EXPECT_EQ(machine.Stopped(), sandbox::Stop::COLD_RESET);
}

TEST(ShortPathText, NamesEachNodeAndPrintsAFileAsItsPath) {
  // The ACPI node adds no text. PCI stores function 2 before device 0x1F but prints the device
  // first, and subtype 99 appears as hexadecimal 63. The file name has no terminating zero, so its
  // end must come from the node's length: 8 bytes less the 4 of the header leave two characters,
  // "os".
  const uint8_t path[] = {2, 1,  4, 0,                     // ACPI
                          1, 1,  6, 0, 2,   0x1F,          // PCI
                          3, 1,  8, 0, 1,   0,    0,   0,  // ATA
                          3, 5,  4, 0,                     // USB, too short for its fields
                          3, 99, 4, 0,                     //
                          4, 4,  8, 0, 'o', 0,    's', 0, 0x7F, 0xFF, 4, 0};
  EXPECT_EQ(DevicePathToShortText(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path)),
            u"PCI(1F|2)\\ATA(Sec,Ma)\\USB(0,0)\\DevicePath(Type 3, SubType 63)os\\");
}

}  // namespace
