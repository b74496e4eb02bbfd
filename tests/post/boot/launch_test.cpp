#include "post/boot/launch.h"

#include "engine/support/strings.h"
#include "platform/byte_writer.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/status_code.h"
#include "platform/uefi/usb_io.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "post/boot/boot_paths.h"
#include "post/boot_fixture.h"
#include "post/flow/post_state.h"

namespace {

class Launch : public BootFixture {
 protected:
  EFI_STATUS Boot(const Bytes& path, const Bytes& data = {}) {
    SetOption(7, LoadOption(u"Test", path, LOAD_OPTION_ACTIVE, data));
    LoadOptions();
    return BootOptionWithBootCurrent(7);
  }
  static EFI_STATUS Succeed(const sandbox::Launch&) { return EFI_SUCCESS; }
  void SetUp() override { Services(); }
};

TEST_F(Launch, EveryFormOfPathLeadsToItsProgram) {
  sandbox::Drive& second = machine.AddDrive(sandbox::Bus::SATA);
  drive.Write(u"\\os.efi", machine.AddProgram("wrong drive", Succeed));
  second.Write(u"\\os.efi", machine.AddProgram("named", Succeed));
  second.Write(REMOVABLE_MEDIA_FILE, machine.AddProgram("removable", Succeed));
  Bytes partitionOnly = second.ShortFilePath(u"");
  partitionOnly.resize(sizeof(HARDDRIVE_DEVICE_PATH));
  sandbox::Append(partitionOnly, BytesOf(END_DEVICE_PATH));
  for (const Bytes& path :
       {second.FilePath(u"\\os.efi"), second.ShortFilePath(u"\\os.efi"), second.PartitionPath(), partitionOnly}) {
    EXPECT_EQ(Boot(path), EFI_SUCCESS);
  }
  EXPECT_EQ(Boot(second.FilePath(u"\\missing.efi")), EFI_NOT_FOUND);
  second.Unplug();
  EXPECT_EQ(Boot(second.ShortFilePath(u"\\os.efi")), EFI_NOT_FOUND);
  EXPECT_THAT(Started(), ElementsAre("named", "named", "removable", "removable"));
}

TEST_F(Launch, ProgramRunsAtApplicationLevelWithItsDataAndBootCurrent) {
  drive.Write(u"\\os.efi", machine.AddProgram("os", [&](const sandbox::Launch& launch) {
    EXPECT_THAT(launch.loadOptions, ElementsAre(1, 2, 3));
    EXPECT_THAT(Order(u"BootCurrent"), ElementsAre(7));
    EXPECT_EQ(Post.status, POST_STATUS_BOOTING);
    EXPECT_EQ(SwitchTpl(TPL_APPLICATION), TPL_APPLICATION);
    return EFI_ABORTED;
  }));
  const PostPhase before = Post.status;
  const size_t openEvents = machine.EventCount();
  BootServices()->RaiseTPL(TPL_CALLBACK);
  EXPECT_EQ(Boot(drive.FilePath(u"\\os.efi"), {1, 2, 3}), EFI_ABORTED);
  EXPECT_EQ(SwitchTpl(TPL_APPLICATION), TPL_CALLBACK);
  EXPECT_FALSE(Global(u"BootCurrent"));
  EXPECT_EQ(Post.status, before);
  EXPECT_EQ(machine.EventCount(), openEvents);
}

TEST_F(Launch, ShellGetsAClearConsoleAndACursor) {
  AddOption(1, [&](auto&) {
    auto* console = SystemTable()->ConOut;
    console->OutputString(console, u"leftover");
    EXPECT_FALSE(console->Mode->CursorVisible);
    machine.Install(Guid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"), console);
    EXPECT_FALSE(machine.Text().Contains("leftover"));
    EXPECT_TRUE(console->Mode->CursorVisible);
    return EFI_SUCCESS;
  });
  LoadOptions();
  EXPECT_EQ(BootDeviceByIndex(0), EFI_SUCCESS);
}

TEST_F(Launch, SecureBootRefusalIsExplained) {
  struct Refusing {
    static EFI_STATUS EFIAPI LoadImage(BOOLEAN, EFI_HANDLE, const EFI_DEVICE_PATH_PROTOCOL*, const void*, UINTN,
                                       EFI_HANDLE*) {
      return EFI_ACCESS_DENIED;
    }
  };
  BootServices()->LoadImage = Refusing::LoadImage;
  machine.Start([&] { EXPECT_EQ(Boot(drive.FilePath(u"\\os.efi")), EFI_NOT_FOUND); });
  EXPECT_TRUE(machine.Text().Contains("Secure Boot Violation"));
  machine.Press(sandbox::key::ENTER);
  EXPECT_FALSE(machine.Running());
}

TEST_F(Launch, DriverMayRepairTheDevice) {
  static sandbox::Drive* sick;
  static bool repaired;
  struct Driver {
    static EFI_STATUS EFIAPI Health(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE,
                                    EFI_DRIVER_HEALTH_STATUS* status, EFI_DRIVER_HEALTH_HII_MESSAGE**,
                                    EFI_HII_HANDLE*) {
      *status = repaired ? EfiDriverHealthStatusHealthy : EfiDriverHealthStatusRepairRequired;
      return controller == sick->DiskHandle() ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }
    static EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE, EFI_HANDLE,
                                    EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
      repaired = true;
      sick->FailReads(false);
      return EFI_SUCCESS;
    }
  };
  const EFI_DRIVER_HEALTH_PROTOCOL health = {Driver::Health, Driver::Repair};
  machine.Install(health.GUID, &health);
  drive.Write(u"\\os.efi", machine.AddProgram("os", Succeed));
  (sick = &drive)->FailReads(true);
  EXPECT_EQ(Boot(drive.FilePath(u"\\os.efi")), EFI_SUCCESS);
}

// Like real sticks, it names its class in the interface descriptor only.
struct UsbStick : EFI_USB_IO_PROTOCOL {
  UsbStick()
      : EFI_USB_IO_PROTOCOL{.UsbGetDeviceDescriptor = Device,
                            .UsbGetInterfaceDescriptor = Interface,
                            .UsbGetStringDescriptor = Text,
                            .UsbGetSupportedLanguages = Languages} {}
  static EFI_STATUS EFIAPI Device(EFI_USB_IO_PROTOCOL*, EFI_USB_DEVICE_DESCRIPTOR* device) {
    *device = {.IdVendor = 0x1234, .IdProduct = 0x5678, .StrSerialNumber = 3};
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Interface(EFI_USB_IO_PROTOCOL*, EFI_USB_INTERFACE_DESCRIPTOR* interface) {
    *interface = {.InterfaceClass = 8, .InterfaceSubClass = 6, .InterfaceProtocol = 0x50};
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Text(EFI_USB_IO_PROTOCOL*, uint16_t, uint8_t, char16_t** text) {
    *text = UnicodeStrDup(u"SN1").release();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Languages(EFI_USB_IO_PROTOCOL*, uint16_t** languages, uint16_t* size) {
    static uint16_t english = 0x409;
    *languages = &english, *size = sizeof(english);
    return EFI_SUCCESS;
  }
};

TEST_F(Launch, UsbClassAndSerialNumberFindTheStick) {
  sandbox::Drive& usb = machine.AddDrive(sandbox::Bus::USB);
  usb.Write(REMOVABLE_MEDIA_FILE, machine.AddProgram("stick", Succeed));
  const UsbStick stick;
  machine.Install(stick.GUID, &stick, usb.DiskHandle());
  void* disk = nullptr;
  ASSERT_EQ(BootServices()->OpenProtocol(usb.DiskHandle(), &EFI_DISK_IO_PROTOCOL::GUID, &disk, ImageHandle(),
                                         usb.PartitionHandle(), EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER),
            EFI_SUCCESS);
  const auto byClass = [](uint16_t vendor, uint8_t usbClass) {
    const USB_CLASS_DEVICE_PATH node = {{3, 15, sizeof(node)}, vendor, 0xFFFF, usbClass, 0xFF, 0xFF};
    return ByteWriter().Write(node).Write(END_DEVICE_PATH).Take();
  };
  const auto bySerial = [](std::u16string_view serial) {
    const USB_WWID_DEVICE_PATH node = {
        {3, 16, static_cast<uint16_t>(sizeof(node) + 2 * serial.size())}, 0, 0x1234, 0x5678};
    return ByteWriter().Write(node).WriteBytes(BytesIn(serial)).Write(END_DEVICE_PATH).Take();
  };
  for (const Bytes& path : {byClass(0xFFFF, 8), byClass(0x1234, 0xFF), bySerial(u"SN1")})
    EXPECT_EQ(Boot(path), EFI_SUCCESS);
  for (const Bytes& path :
       {byClass(0xFFFF, 3), byClass(1, 8), bySerial(u"SN2"), bySerial(u""), Bytes{3, 15, 4, 0, 0x7F, 0xFF, 4, 0}}) {
    EXPECT_EQ(Boot(path), EFI_NOT_FOUND);
  }
}

TEST_F(Launch, BootMenuTriesTheChoiceThenTheOthersUnlessSetupWasChosen) {
  EXPECT_EQ(BootDeviceByIndex(0), EFI_NOT_FOUND);
  for (const uint16_t number : {1, 2, 3}) AddOption(number, Fail);
  LoadOptions();
  UpdateBootNowCount();
  EXPECT_EQ(BootDeviceByIndex(3), EFI_OUT_OF_RESOURCES);
  CurrentBootManager().selectedDevice = 1;
  CurrentPost().setupRequested = true;
  BbsPopupHook();
  EXPECT_THAT(Started(), IsEmpty());
  CurrentPost().setupRequested = false;
  EXPECT_EQ(BbsPopupHook(), EFI_LOAD_ERROR);
  EXPECT_THAT(Started(), ElementsAre("2", "1", "3"));
  EXPECT_EQ(nvram.GetValue<uint32_t>(u"BbsPopupCalled", Guid("B540A530-6978-4DA7-91CB-7207D764D262")), 0x55AA55AAu);
}

}  // namespace
