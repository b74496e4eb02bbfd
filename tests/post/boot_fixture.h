// A board with a drive, and the means to write boot options and watch what the flow makes of them.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <list>

#include "engine/support/nvram.h"
#include "platform/firmware.h"
#include "platform/uefi/post_flow.h"
#include "platform/uefi/post_services.h"
#include "post/boot/boot_options.h"
#include "sandbox/machine.h"

using Numbers = std::vector<uint16_t>;
using testing::ElementsAre;
using testing::IsEmpty;

// The tests of post/ are linked with this in place of the graphical front end. By default it switches off.
extern std::function<EFI_STATUS()> FrontEnd;

class BootFixture : public testing::Test {
 protected:
  using Bytes = sandbox::Bytes;
  using Program = std::function<EFI_STATUS(const sandbox::Launch&)>;
  static constexpr uint32_t INACTIVE = 0;

  explicit BootFixture(sandbox::MachineConfig config = {});

  static Bytes LoadOption(std::u16string_view description, const Bytes& path, uint32_t attributes = LOAD_OPTION_ACTIVE,
                          const Bytes& data = {});
  static EFI_STATUS Fail(const sandbox::Launch&) { return EFI_LOAD_ERROR; }

  void SetGlobal(std::u16string_view name, ByteSpan value);
  std::optional<Bytes> Global(std::u16string_view name) { return nvram.Get(name, EFI_GLOBAL_VARIABLE); }
  void SetOrder(const Numbers& order, std::u16string_view name = u"BootOrder") { SetGlobal(name, BytesIn(order)); }
  Numbers Order(std::u16string_view name = u"BootOrder");
  static Numbers NumbersIn(ByteSpan bytes);

  // Writes Boot#### for a program on the drive, which has the number as its name. Without `main` it never returns.
  void AddOption(uint16_t number, Program main = {}, uint32_t attributes = LOAD_OPTION_ACTIVE);
  void SetOption(uint16_t number, const Bytes& option);
  void SetBootFlow(uint32_t condition) { nvram.SetValue(u"BootFlow", BootFlowGuid, condition, VARIABLE_BS); }
  void SetTimeout(uint16_t seconds) { nvram.SetValue(u"SetupTimeout", SetupVariableGuid, seconds); }
  void SetQuietBoot(uint8_t mode);

  // Appends `name` to `events` whenever the GUID is signalled.
  void Watch(const EFI_GUID& signal, std::string name);

  PostServicesProtocol& Services();  // Loads the driver if need be.
  void LoadOptions();
  void StartFlow();
  // Runs the flow until the machine stops or the flow returns.
  void RunFlow();
  const std::vector<std::string>& Started() const { return machine.StartedPrograms(); }

  sandbox::Machine machine;
  sandbox::Nvram& nvram = machine.Nvram();
  sandbox::Drive& drive = machine.AddDrive(sandbox::Bus::NVME);
  std::optional<EFI_STATUS> flowStatus;
  std::vector<PostPhase> setupEntries;  // Post.status at each
  std::vector<std::string> events;

 private:
  std::list<std::function<void()>> watchers_;
};
