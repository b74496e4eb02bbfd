/*
 * Exercises the engine's firmware helpers against a simulated machine: device paths, protocol
 * notifications, NVRAM reads, hand-off block walks and controller names. Tests that call firmware
 * services declare their own sandbox::Machine first, because the helpers work on its handles and
 * variables. The block walk needs no machine, since it reads a plain array.
 */
#include <gtest/gtest.h>

#include "engine/support/controller_name.h"
#include "engine/support/device_paths.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "engine/support/system_tables.h"
#include "platform/firmware.h"
#include "platform/uefi/component_name.h"
#include "sandbox/machine.h"

namespace {

constexpr EFI_GUID TEST_GUID = Guid("11111111-2222-3333-4444-555555555555");
constexpr PCI_DEVICE_PATH PCI_NODE = {{HARDWARE_DEVICE_PATH, HW_PCI_DP, sizeof(PCI_DEVICE_PATH)}, 0, 9};

TEST(DevicePaths, BuildAndValidate) {
  sandbox::Machine machine;
  // DPAddNode on a null path gives the node plus an end node: 6 + 4 = 10 bytes.
  const DevicePath device = DPAddNode(nullptr, &PCI_NODE.Header);
  const DevicePath file = FileDevicePath(machine.Install(EFI_DEVICE_PATH_PROTOCOL::GUID, device.get()), u"\\a");
  EXPECT_EQ(file, AppendDevicePaths(device, FileDevicePath(nullptr, u"\\a")));
  // The PCI node takes 6 bytes, the file node 4 for its header and 6 for two characters and the
  // terminator, and the single end node 4.
  EXPECT_EQ(DPLength(file), 6u + 10 + 4);
  EXPECT_TRUE(IsWellFormedDevicePath(file.Bytes()));
  // Every shorter prefix, the empty one included, lacks a complete end node and must be refused.
  for (size_t size = 0; size < file.Bytes().size(); ++size)
    EXPECT_FALSE(IsWellFormedDevicePath(file.Bytes().first(size)));

  // The second node claims length 0, so a walk that trusted it would never advance to the end node
  // behind it. DPLength stops there and counts only the 6 bytes before it.
  const uint8_t zeroLength[] = {1, 1, 6, 0, 0, 9, 1, 1, 0, 0, 0x7F, 0xFF, 4, 0};
  EXPECT_FALSE(IsWellFormedDevicePath(zeroLength));
  EXPECT_EQ(DPLength(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(zeroLength)), 6u);
}

TEST(Events, AnnouncementReachesListenersAndLeavesNothing) {
  sandbox::Machine machine;
  bool heard = false;
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
  ASSERT_EQ(CreateProtocolNotify(&event, TEST_GUID, SetFlagNotify, &heard, &registration), EFI_SUCCESS);
  // Creating the notification signals the event once by itself. The flag is cleared here so that
  // the next check can only see the announcement.
  EXPECT_TRUE(std::exchange(heard, false));
  SignalProtocolGuid(TEST_GUID);
  EXPECT_TRUE(heard);
  EXPECT_TRUE(LocateHandles(TEST_GUID).empty());
}

TEST(Nvram, ReadsGrowTheBufferAndRefuseOversizedValues) {
  sandbox::Machine machine;
  EXPECT_FALSE(GetVariableAlloc(u"Value", TEST_GUID));
  ASSERT_EQ(WriteNvram(u"Value", TEST_GUID, VARIABLE_NV_BS, BytesOf(0x04030201u)), EFI_SUCCESS);
  PoolBuffer buffer = PoolBuffer::Zeroed(1);
  ASSERT_EQ(ReadVariableToPool(u"Value", TEST_GUID, nullptr, buffer), EFI_SUCCESS);
  EXPECT_EQ(std::vector(buffer.begin(), buffer.end()), (std::vector<uint8_t>{1, 2, 3, 4}));
  // A wider type is filled up with zeros from the 4 stored bytes, while a narrower one is refused
  // rather than cut off.
  EXPECT_EQ(ReadNvramValue<uint64_t>(u"Value", TEST_GUID), 0x04030201u);
  EXPECT_EQ(ReadNvramValue<uint16_t>(u"Value", TEST_GUID), std::nullopt);
}

TEST(HandOffBlocks, WalkSkipsTheStartAndStopsAtTheEnd) {
  // Each block's length of 8 is just its header, so the walk steps from one array element to the
  // next.
  const EFI_HOB_GENERIC_HEADER list[] = {{4, 8}, {1, 8}, {4, 8}, {EFI_HOB_TYPE_END_OF_HOB_LIST, 8}};
  const EFI_HOB_GENERIC_HEADER* hob = list;
  // The search begins after the block it is given, so list[0] is passed over although its type
  // matches.
  EXPECT_EQ(FindNextHobByType(4, &hob), EFI_SUCCESS);
  EXPECT_EQ(hob, list + 2);
  EXPECT_EQ(FindNextHobByType(4, &hob), EFI_NOT_FOUND);
}

EFI_STATUS EFIAPI NameChildren(EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE, EFI_HANDLE child, const char* language,
                               const char16_t** name) {
  *name = u"Disk";
  // The name is set even on refusal, so a caller has to go by the status.
  return child && std::string_view(language) == "en" ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

TEST(ControllerName, ComesFromTheBusDriverThatMadeTheDevice) {
  sandbox::Machine machine;
  const auto& pathGuid = EFI_DEVICE_PATH_PROTOCOL::GUID;
  const DevicePath busPath = DPAddNode(nullptr, &PCI_NODE.Header);
  const DevicePath diskPath = DPAddNode(busPath, &PCI_NODE.Header);
  EFI_COMPONENT_NAME2_PROTOCOL names = {nullptr, NameChildren, "en"};
  const EFI_HANDLE driver = machine.Install(names.GUID, &names);
  const EFI_HANDLE bus = machine.Install(pathGuid, busPath.get());
  const EFI_HANDLE disk = machine.Install(pathGuid, diskPath.get());
  // The paths alone make the bus the disk's parent, but no driver is yet recorded as having made
  // the disk.
  EXPECT_EQ(GetDeviceControllerName(disk), std::nullopt);

  void* interface = nullptr;
  // Records the driver as the agent that opened the bus on behalf of its child, the disk, which is
  // the link the name lookup follows.
  BootServices()->OpenProtocol(bus, &pathGuid, &interface, driver, disk, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
  EXPECT_EQ(GetDeviceControllerName(disk), u"Disk");
}

}  // namespace
