#include "pages/secure_erase/secure_erase.h"

#include <cstring>

#include "board/chips/chip_bus.h"
#include "board/storage/ata_security.h"
#include "engine/hii/hii_strings.h"
#include "engine/support/device_paths.h"
#include "engine/support/nvram.h"
#include "gui/text/label.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/menu/page_display.h"
#include "pages/menu/page_lookup.h"
#include "pages/secure_erase/erase_run.h"
#include "pages/setup_rig.h"
#include "pages/start_requests.h"
#include "platform/firmware.h"
#include "platform/uefi/nvm_express.h"
#include "platform/uefi/pci_io.h"
#include "strings/dialogs.h"

namespace {

using namespace sandbox::key;

// A 1 TB (931.5 GB) drive that can fail its nth command.
struct TestSataDrive : board::SecureSataDrive {
  explicit TestSataDrive(uint8_t port = 0) : SecureSataDrive(port, {}, nullptr) {
    std::memcpy(&words[27], "eTtsS DS", 8);
    words[83] = 1 << 10;
    words[101] = 0x7471;
    words[ATA_WORD_ROTATION_RATE] = ATA_NOT_ROTATING;
    words[ATA_WORD_SECURITY] = ATA_SECURITY_SUPPORTED;
  }

  EFI_STATUS Execute(AtaCommand command, void* data) override {
    if (--commandsToFailure == 0) return failure;
    if (command == ATA_SECURITY_ERASE_UNIT) BootServices()->Stall(eraseSeconds * 1'000'000);
    return SecureSataDrive::Execute(command, data);
  }

  int commandsToFailure = 0;
  EFI_STATUS failure = EFI_TIMEOUT;
  size_t eraseSeconds = 0;
};

// One namespace of 476.9 GB (512.1 decimal), with sectors of 512 or 4096 bytes.
struct TestNvmeDrive : EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL, EFI_PCI_IO_PROTOCOL {
  using PassThruProtocol = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;

  TestNvmeDrive() : PassThruProtocol{.PassThru = OnCommand, .GetNextNamespace = OnNext}, EFI_PCI_IO_PROTOCOL{} {
    Pci.Read = OnPciRead;
  }

  static EFI_STATUS EFIAPI OnNext(PassThruProtocol*, uint32_t* id) {
    return std::exchange(*id, 1) == NVME_FIRST_NAMESPACE ? EFI_SUCCESS : EFI_NOT_FOUND;
  }

  static EFI_STATUS EFIAPI OnPciRead(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t offset, UINTN,
                                     void* value) {
    *static_cast<uint32_t*>(value) = offset == 0 ? 0x25228086 : static_cast<TestNvmeDrive*>(self)->subsystem;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI OnCommand(PassThruProtocol* self, uint32_t id,
                                     EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* packet, EFI_EVENT) {
    auto& drive = *static_cast<TestNvmeDrive*>(self);
    auto* data = static_cast<uint8_t*>(packet->TransferBuffer);
    if (packet->NvmeCmd->Cdw0 == 0x80) {
      drive.formatArgument = packet->NvmeCmd->Cdw10;
      return drive.formatStatus;
    }
    if (packet->NvmeCmd->Cdw10 == 1) {
      if (id != 0) return EFI_DEVICE_ERROR;
      std::memcpy(data + 24, "Test NVMe 512  ", 15);
      data[256] = drive.adminCommands;
      data[524] = drive.formatAttributes;
    } else {
      const uint64_t sectors = 1'000'215'216;
      std::memcpy(data, &sectors, sizeof(sectors));
      data[25] = drive.lastFormat;
      data[130] = 9;
      data[134] = 12;
    }
    return EFI_SUCCESS;
  }

  uint8_t adminCommands = 2, formatAttributes = 0, lastFormat = 1;
  uint32_t subsystem = 0;
  EFI_STATUS formatStatus = EFI_SUCCESS;
  std::optional<uint32_t> formatArgument;
};

class SecureErase : public testing::Test, public SetupRig {
 protected:
  void Plug(TestSataDrive& drive) {
    machine.InstallBoard();
    SataPortLink& head = LocateProtocol<SataPortListProtocol>()->head;
    drive.link.next = std::exchange(head.next, &drive.link);
  }

  void Plug(TestNvmeDrive& drive) {
    machine.InstallBoard();
    EFI_HANDLE handle = machine.Install(NvmeControllerProtocolGuid, nullptr);
    machine.Install(TestNvmeDrive::PassThruProtocol::GUID, static_cast<TestNvmeDrive::PassThruProtocol*>(&drive),
                    handle);
    machine.Install(EFI_PCI_IO_PROTOCOL::GUID, static_cast<EFI_PCI_IO_PROTOCOL*>(&drive), handle);
    machine.Install(EFI_DEVICE_PATH_PROTOCOL::GUID, path_.get(), handle);
  }

  void OpenPage() {
    OpenSetup();
    OpenTab(u"Tool");
    Activate(u"SSD Secure Erase");
  }

  // A question that erases or resets opens with neither button focused; Home picks Ok.
  void Answer() {
    Press(HOME);
    Press(ENTER);
  }

  DevicePath path_;
  TestSataDrive sata;
  TestNvmeDrive nvme;
};

TEST_F(SecureErase, NoFailureLeavesOurPasswordOnASataDrive) {
  Plug(sata);
  const EraseDeviceList devices = EnumerateEraseDevices();
  // The commands: identify, set password, identify, prepare, erase, identify.
  const struct {
    int failing;
    EFI_STATUS status;
    EraseResult result;
  } cases[] = {
      {1, EFI_TIMEOUT, EraseResult::IdentifyFailed},
      {2, EFI_TIMEOUT, EraseResult::PasswordRefused},
      {2, EFI_SUCCESS, EraseResult::PasswordRefused},
      {3, EFI_TIMEOUT, EraseResult::IdentifyFailed},
      {4, EFI_TIMEOUT, EraseResult::PrepareFailed},
      {5, EFI_TIMEOUT, EraseResult::EraseFailed},
      {5, EFI_DEVICE_ERROR, EraseResult::NotSupported},
      {6, EFI_TIMEOUT, EraseResult::IdentifyFailed},
      {0, EFI_SUCCESS, EraseResult::Erased},
  };
  for (const auto& c : cases) {
    sata.commandsToFailure = c.failing;
    sata.failure = c.status;
    EXPECT_EQ(devices.at(0)->SecureEraseDevice(0), c.result) << &c - cases;
    EXPECT_EQ(sata.words[ATA_WORD_SECURITY], ATA_SECURITY_SUPPORTED) << &c - cases;
  }

  // As after a power cut in the middle of an erase; and then with somebody else's password.
  constexpr uint16_t LOCKED = ATA_SECURITY_SUPPORTED | ATA_SECURITY_ENABLED | ATA_SECURITY_LOCKED;
  sata.words[ATA_WORD_SECURITY] = LOCKED;
  EXPECT_EQ(devices[0]->SecureEraseDevice(0), EraseResult::Erased);
  sata.words[ATA_WORD_SECURITY] = LOCKED;
  sata.password = {"secret"};
  EXPECT_EQ(devices[0]->SecureEraseDevice(0), EraseResult::NotSupported);
  EXPECT_EQ(devices[0]->state, DriveState::Locked);
}

TEST_F(SecureErase, ChoosesTheNvmeEraseType) {
  Plug(nvme);
  const struct {
    uint8_t adminCommands, formatAttributes;
    uint32_t subsystem;
    std::optional<uint32_t> argument;
  } cases[] = {{2, 0, 0, 0x201}, {2, 4, 0, 0x401}, {2, 4, 0x38068086, 0x201}, {2, 4, 0x38078086, 0x201}, {0, 4, 0, {}}};
  for (const auto& c : cases) {
    nvme.adminCommands = c.adminCommands;
    nvme.formatAttributes = c.formatAttributes;
    nvme.subsystem = c.subsystem;
    nvme.formatArgument.reset();
    EnumerateEraseDevices().at(0)->SecureEraseDevice(1);
    EXPECT_EQ(nvme.formatArgument, c.argument) << &c - cases;
  }
  nvme.lastFormat = 255;
  EXPECT_EQ(EnumerateEraseDevices().at(0)->sectorSizeLogs.size(), 16u);
}

TEST_F(SecureErase, ALongModelNameKeepsToItsRow) {
  // The longest model that a drive reports, in wide letters, wraps within its cell.
  const std::string model = "WDC WWWWWWWWWW MMMMMMMMMM WWWWWWWWWW MMM";
  TestSataDrive second(1);
  for (size_t i = 0; i < model.size() / 2; ++i) second.words[27 + i] = model[2 * i] << 8 | model[2 * i + 1];
  Plug(sata);
  Plug(second);
  OpenPage();
  Screenshot("secure_erase_long_model");
  const CElement* name = Find(std::u16string(model.begin(), model.end()));
  const CElement* next = Find(u"P1");
  ASSERT_TRUE(name && next);
  const TextLayout& layout = ControlOf<CLabel>(name)->GetTextLayout();
  const kit::IntRect place = name->GetScreenRect();
  EXPECT_GT(layout.lines.size(), 1u) << "the name is long enough to wrap";
  EXPECT_LE(place.top + layout.lines.back().baseline, next->GetScreenRect().top) << "into the row below";
}

TEST_F(SecureErase, ListsSolidStateDrivesAndStaysUsableAfterFailures) {
  TestSataDrive rotating(1), socket(2), unsupported(7);
  rotating.words[ATA_WORD_ROTATION_RATE] = 7200;
  const PCI_DEVICE_PATH pci = {{HARDWARE_DEVICE_PATH, HW_PCI_DP, sizeof(pci)}, 3, 3};
  const DevicePath socketPath = DPAddNode(nullptr, &pci.Header);
  socket.devicePath = socketPath;
  socket.words[106] = 0x5000;
  socket.words[117] = 2048;
  unsupported.words[ATA_WORD_SECURITY] = 0;
  for (TestSataDrive* drive : {&unsupported, &socket, &rotating, &sata}) Plug(*drive);
  Plug(nvme);
  OpenPage();
  Screenshot("secure_erase");
  for (const auto* text :
       {u"M.2", u"Test NVMe 512", u"476.9GB", u"P1", u"Test SSD", u"931.5GB", u"M.2_2", u"7452.2GB"}) {
    EXPECT_TRUE(Find(text)) << testing::PrintToString(text);
  }
  EXPECT_FALSE(Find(u"P2"));

  Click(u"Not Supported");
  EXPECT_TRUE(Shows(u"does not support"));
  Press(ENTER);

  nvme.formatStatus = EFI_DEVICE_ERROR;
  Click(u"476.9GB");
  EXPECT_TRUE(Find(u"512 B") && Find(u"4 KB (RAID mode can not be supported)"));
  Screenshot("secure_erase_formats");
  Press(ESC);
  Press(ENTER);
  EXPECT_TRUE(Shows(u"will delete all partitions")) << "an Enter on its way answers nothing";
  Answer();
  Screenshot("secure_erase_question");
  EXPECT_TRUE(Shows(u"M.2, Test NVMe 512"));
  Click(u"Cancel");
  EXPECT_FALSE(nvme.formatArgument);
  Press(ENTER);
  Press(ESC);
  Answer();
  Answer();
  EXPECT_EQ(nvme.formatArgument, 0x200u);
  EXPECT_TRUE(Shows(u"does not support"));
  Press(ENTER);

  nvme.formatStatus = EFI_SUCCESS;
  for (const sandbox::Key key : {ENTER, DOWN, ENTER, HOME, ENTER, HOME, ENTER}) Press(key);
  EXPECT_EQ(nvme.formatArgument, 0x201u);
  EXPECT_TRUE(Shows(u"completed successfully"));
  machine.Press(ENTER);
  EXPECT_EQ(machine.RunUntilStopped(), sandbox::Stop::COLD_RESET);
}

TEST_F(SecureErase, ProgressFollowsTheClockEvenWithoutAnEstimate) {
  sata.words[ATA_WORD_ERASE_TIME] = 0x8000;
  sata.eraseSeconds = 60;
  Plug(sata);
  OpenPage();
  Press(ENTER);
  Answer();
  Press(HOME);
  machine.QueueKey(ENTER);
  machine.RunFor(50'000);
  Screenshot("secure_erase_progress");
  EXPECT_TRUE(Shows(u"10%")) << testing::PrintToString(Texts());
  machine.RunFor(11'000);
  EXPECT_TRUE(Shows(u"completed successfully"));
}

TEST_F(SecureErase, AFrozenDriveResetsAndResumesOnThePage) {
  machine.AddDrive(sandbox::Bus::SATA);
  OpenPage();
  Click(u"Frozen");
  Answer();
  Screenshot("secure_erase_frozen");
  Press(ENTER);
  EXPECT_TRUE(Shows(u"Your drive is currently frozen.")) << "an Enter on its way does not reset";
  Press(HOME);
  machine.Press(ENTER);
  ASSERT_TRUE(machine.RunUntilStopped());

  machine.PowerCycle();
  ASSERT_TRUE(machine.RunUntil([this] { return ShownPage() && Find(u"Ready"); }, 10'000));
  EXPECT_EQ(ReadNvramValue<uint8_t>(u"SecureErase", SecureEraseGuid), 0);
  Press(ESC);
  Click(u"No");
  Click(u"Exit");
  Click(u"Yes");
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_EQ(CurrentSetupPage()->formId, FORM_TOOL);
}

TEST_F(SecureErase, DoesNotResetWhenItCouldNotResume) {
  machine.AddDrive(sandbox::Bus::SATA);
  OpenPage();
  machine.Nvram().FailWritesOf(u"SecureErase");
  Click(u"Frozen");
  Answer();
  Answer();
  EXPECT_TRUE(Shows(GetHiiString(STR_SAVE_FAILED)));
  Press(ENTER);
  EXPECT_TRUE(Find(u"Frozen"));
}

TEST_F(SecureErase, NeedsAhciBothInForceAndStored) {
  OpenPage();
  EXPECT_TRUE(Shows(u"No SSD was found."));
  Press(ESC);
  Press(ENTER);
  ASSERT_EQ(FocusedText(), u"SSD Secure Erase");
  board::Chips().Write(board::Space::CONFIG_TOKEN, STORAGE_MODE_TOKEN, 1);
  Press(ENTER);
  EXPECT_TRUE(Shows(u"AHCI mode"));
  Press(ENTER);
  EXPECT_TRUE(IsAdvancedPageShown());

  uint32_t attributes = 0;
  PoolBuffer setup = GetVariableAlloc(u"Setup", SetupVariableGuid, &attributes);
  setup[247] = 1;
  WriteNvram(u"Setup", SetupVariableGuid, attributes, std::exchange(setup, {}));
  OpenSetup();
  board::Chips().Write(board::Space::CONFIG_TOKEN, STORAGE_MODE_TOKEN, 0);
  OpenTab(u"Tool");
  Activate(u"SSD Secure Erase");
  EXPECT_TRUE(Shows(u"AHCI mode"));
}

}  // namespace
