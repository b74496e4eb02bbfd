#include "engine/exit_actions/exit_actions.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/defaults.h"
#include "engine/hii/language.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/setup_cleanup.h"
#include "engine/variables/nvar_image.h"
#include "post/boot/boot_options.h"

namespace settings {
namespace {

TEST(Confirmations, ADeclinedOneChangesNothing) {
  sandbox::Machine machine;
  ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
  Links.post->StopPostKeyTimer();
  const auto answer = [&](sandbox::Key key, const std::function<EFI_STATUS()>& action) {
    EFI_STATUS status = EFI_NOT_READY;
    machine.Start([&] { status = action(); });
    machine.Press(key);
    machine.Finish();
    return status;
  };
  const MessageRecord confirmation = GetConfirmationRecord(Confirmation::OptimizedDefaults);
  const uint8_t stored = CachedValue(VARIABLE_SETUP)[0]++;
  EXPECT_EQ(answer(sandbox::key::ESC, [&] { return LoadDefaults(Settings().standardDefaults, &confirmation); }), 1u);
  EXPECT_FALSE(Settings().ResetRequired());
  EXPECT_EQ(answer(sandbox::key::ESC, [] { return DiscardChanges(Ask::Yes); }), 1u);
  EXPECT_NE(CachedValue(VARIABLE_SETUP)[0], stored);
  EXPECT_EQ(answer(sandbox::key::ENTER, [] { return DiscardChanges(Ask::Yes); }), EFI_SUCCESS);
  EXPECT_EQ(CachedValue(VARIABLE_SETUP)[0], stored);
}

TEST(PrepareSetup, CompletesAShortPasswordRecordAndLeaksNothing) {
  sandbox::Machine machine;
  ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
  const VariableRecord& passwords = *GetVariableRecord(VARIABLE_PASSWORDS);
  machine.Nvram().Set(passwords.name, passwords.guid, {7, 8}, passwords.attributes);
  ASSERT_EQ(SetupCleanup(PrepareSetupData()), EFI_SUCCESS);
  EXPECT_EQ(machine.Nvram().Get(passwords.name, passwords.guid), Join({{7, 8}, Bytes(79)}));

  SetupCleanup(PrepareSetupData());
  const sandbox::PoolUsage before = machine.Pool().Usage();
  SetupCleanup(PrepareSetupData());
  EXPECT_EQ(machine.Pool().Usage(), before);
}

}  // namespace
}  // namespace settings
