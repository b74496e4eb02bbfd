// Each variable that the driver reads is in turn absent, empty, short, oversized and random.
#include <algorithm>
#include <random>

#include "faults/fault_rig.h"
#include "sandbox/host/text.h"

namespace {

using namespace sandbox::key;

// Records which variables a visit to setup reads, then starts the machine with one of them
// damaged. A sweep index carries both choices, the variable in its quotient by DAMAGE_COUNT and
// the damage in its remainder, so DAMAGE_COUNT must stay last. Spoil has to run before PowerOn.
// One test then expects the machine to boot or open setup, the other that a stored password still
// bars the way to both.
enum Damage { ABSENT, EMPTY, SHORT, OVERSIZED, RANDOM, DAMAGE_COUNT };

constexpr char16_t PASSWORDS[] = u"QELOVMSetup";
constexpr EFI_GUID PASSWORDS_GUID = Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34");

class VariableFaults : public FaultRig {
 protected:
  // One whole visit shows what is read. The board is installed last, so that it cannot repair the damage.
  void SetUp() override {
    OpenSetup();
    VisitThePages();
    machine.RunUntilStopped();
    const sandbox::HostMemory lasting;
    for (const sandbox::Variable& read : machine.Nvram().Reads()) {
      // Equal records are kept once, or the same five damages would be swept again.
      if (std::ranges::find(variables, read) == variables.end()) variables.push_back(read);
    }
    machine.Restart();
    machine.InstallBoard();
  }

  void VisitThePages() {
    for (const sandbox::Key key : {RIGHT, F3, ESC, F6, ESC, F7, F8, ESC, F7, F10, ENTER}) {
      // A key may stop the machine, as the closing F10 and Enter can, and the rest are then
      // skipped.
      if (machine.Running()) Press(key);
    }
  }

  // Index 7 is 7 / 5 = 1 and 7 % 5 = 2: the second variable, SHORT.
  const sandbox::Variable& VariableOf(size_t index) const { return variables[index / DAMAGE_COUNT]; }

  void Spoil(size_t index) {
    const auto& [name, guid, unused, none] = VariableOf(index);
    std::printf("%s, damage %zu\n", sandbox::ToUtf8(name).c_str(), index % DAMAGE_COUNT);
    const sandbox::Variable* stored = machine.Nvram().Find(name, guid);
    const uint32_t attributes = stored ? stored->attributes : sandbox::Nvram::PERSISTENT;
    // A variable that was read but is not stored gets four bytes to damage.
    sandbox::Bytes value = stored ? stored->data : sandbox::Bytes(4, 1);
    // Seeding with the index gives a case the same random bytes in every run.
    std::mt19937 random(index);
    switch (index % DAMAGE_COUNT) {
      case ABSENT: return machine.Nvram().Delete(name, guid);
      case EMPTY: value.clear(); break;
      // At least one byte stays, which keeps this apart from EMPTY: 8 bytes become 4, and 1 stays
      // 1.
      case SHORT: value.resize(std::max<size_t>(value.size() / 2, 1)); break;
      case OVERSIZED: value.resize(value.size() + 3001, 0xFF); break;
      case RANDOM: std::ranges::generate(value, [&] { return static_cast<uint8_t>(random()); }); break;
    }
    machine.Nvram().Set(name, guid, value, attributes);
  }

  bool AsksForThePassword() { return machine.Text().Contains("Enter Password"); }

  std::vector<sandbox::Variable> variables;
};

TEST_F(VariableFaults, TheMachineStillBootsOrOpensSetup) {
  Sweep(variables.size() * DAMAGE_COUNT, 24, [&](size_t index) {
    Spoil(index);
    machine.PowerOn();
    // Random bytes in the password record are a password.
    if (VariableOf(index).name == PASSWORDS && AsksForThePassword()) return;
    if (machine.Running()) machine.Press(DELETE);
    ASSERT_TRUE(ReachesBootOrSetup());
    VisitThePages();
  });
}

TEST_F(VariableFaults, APasswordIsNotSkipped) {
  sandbox::Bytes record = *machine.Nvram().Get(PASSWORDS, PASSWORDS_GUID);
  std::fill(record.begin(), record.end() - 1, 0x31);
  machine.Nvram().Set(PASSWORDS, PASSWORDS_GUID, record);
  Sweep(variables.size() * DAMAGE_COUNT, 24, [&](size_t index) {
    // Damage to this record changes the password itself, so it cannot show whether one was
    // skipped.
    if (VariableOf(index).name == PASSWORDS) return;
    Spoil(index);
    machine.PowerOn();
    if (machine.Running()) machine.Press(DELETE);
    // Reaching neither boot nor setup within the limit is the pass.
    EXPECT_FALSE(machine.RunUntil([this] { return Booted() || IsSetupOpen(); }, 5000) || Booted());
  });
}

}  // namespace
