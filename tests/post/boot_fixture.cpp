#include "post/boot_fixture.h"

#include "engine/security/password.h"
#include "engine/support/post_status.h"
#include "engine/support/print.h"
#include "platform/byte_writer.h"

namespace {

constexpr EFI_GUID PASSWORD_GUID = Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34");

std::vector<PostPhase>* entries;

EFI_STATUS SwitchOff() {
  RuntimeServices()->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

void EFIAPI CallWatcher(EFI_EVENT, void* watcher) { (*static_cast<std::function<void()>*>(watcher))(); }

}  // namespace

std::function<EFI_STATUS()> FrontEnd = SwitchOff;

extern "C" EFI_STATUS __wrap__Z17RunGraphicalSetupv() {
  if (entries) entries->push_back(Post.status);
  return FrontEnd();
}

BootFixture::BootFixture(sandbox::MachineConfig config) : machine(std::move(config)) {
  entries = &setupEntries;
  machine.InstallBoard();
}

sandbox::Bytes BootFixture::LoadOption(std::u16string_view description, const Bytes& path, uint32_t attributes,
                                       const Bytes& data) {
  ByteWriter option;
  option.Write(attributes).Write(static_cast<uint16_t>(path.size())).WriteUcs2String(description);
  return option.WriteBytes(path).WriteBytes(data).Take();
}

void BootFixture::SetGlobal(std::u16string_view name, ByteSpan value) {
  nvram.Set(name, EFI_GLOBAL_VARIABLE, {value.begin(), value.end()});
}

Numbers BootFixture::Order(std::u16string_view name) { return NumbersIn(Global(name).value_or(Bytes())); }

Numbers BootFixture::NumbersIn(ByteSpan bytes) {
  Numbers numbers;
  for (ByteReader reader(bytes); !reader.AtEnd();) numbers.push_back(reader.Read<uint16_t>());
  return numbers;
}

void BootFixture::AddOption(uint16_t number, Program main, uint32_t attributes) {
  const std::u16string file = Format(u"\\%d.efi", number);
  drive.Write(file, machine.AddProgram(std::to_string(number), std::move(main)));
  SetOption(number, LoadOption(Format(u"Option %d", number), drive.FilePath(file), attributes));
}

void BootFixture::SetOption(uint16_t number, const Bytes& option) { SetGlobal(Format(u"Boot%04X", number), option); }

void BootFixture::SetQuietBoot(uint8_t mode) {
  nvram.SetValue(u"QELOVMSetup", PASSWORD_GUID, PasswordRecord{.quietBoot = mode});
}

void BootFixture::Watch(const EFI_GUID& signal, std::string name) {
  auto& watcher = watchers_.emplace_back([this, name] { events.push_back(name); });
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
  BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, CallWatcher, &watcher, &event);
  BootServices()->RegisterProtocolNotify(&signal, event, &registration);
}

PostServicesProtocol& BootFixture::Services() {
  if (!LocateProtocol<PostServicesProtocol>()) {
    EXPECT_EQ(machine.LoadDriver(), EFI_SUCCESS);
  }
  return *LocateProtocol<PostServicesProtocol>();
}

void BootFixture::LoadOptions() {
  Services();
  ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
}

void BootFixture::StartFlow() {
  machine.Start([this, run = Services().RunPostFlow] { flowStatus = run(); });
}

void BootFixture::RunFlow() {
  StartFlow();
  machine.Finish();
}
