#include "engine/security/password.h"

#include "engine/hii/language.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/settings_fixture.h"
#include "engine/stand_in/upper_layers.h"
#include "platform/build_settings.h"
#include "platform/uefi/external_post_ui.h"

namespace settings {
namespace {

// The prompts go to an external post UI, which grants `granted`.
class Passwords : public SettingsTest {
 protected:
  Passwords() { machine.Install(ExternalPostUiProtocol::GUID, &ui_); }
  void SetPasswords(bool first, bool second) {
    Store(VARIABLE_PASSWORDS, Join({Bytes(39), {first, second}, Bytes(39), {1}}));
  }

  static inline Access granted = ACCESS_FULL;
  static inline std::vector<uint32_t> prompts, sharedItems;

 private:
  static EFI_STATUS EFIAPI Initialize(EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI Share(uint32_t item, uint8_t, void* address, uint64_t) {
    EXPECT_TRUE(address);
    const sandbox::HostMemory outlivesTheMachine;
    sharedItems.push_back(item);
    return EFI_SUCCESS;
  }
  static uint32_t EFIAPI Prompt(uint32_t kind, uint64_t* attempts, uint64_t) {
    EXPECT_EQ(*attempts, 3u);
    const sandbox::HostMemory outlivesTheMachine;
    prompts.push_back(kind);
    return granted;
  }
  ExternalPostUiProtocol ui_ = {.Initialize = Initialize, .ShareItem = Share, .PromptPassword = Prompt};
};

TEST_F(Passwords, TheEncodingIgnoresCaseAndLeavesAnEmptyPasswordEmpty) {
  const auto key = [](int position) { return static_cast<uint16_t>(position * PASSWORD_MULTIPLIER); };
  const Bytes expected = Words({uint16_t(u'A' ^ key(1)), uint16_t(u'1' ^ key(2)), key(3)});
  EXPECT_EQ(ToBytes(EncodePasswordCopy(u"a1", 6)), expected);
  EXPECT_EQ(ToBytes(EncodePasswordCopy(u"A1toolong", 4)), ToBytes(ByteSpan(expected).first(4)));
  EXPECT_EQ(ToBytes(EncodePasswordCopy(u"", 6)), Bytes(6));
  EXPECT_TRUE(IsEnginePasswordControl(AddByteQuestion(1, VARIABLE_SECOND_PASSWORDS, 0)));
  EXPECT_FALSE(IsEnginePasswordControl(AddByteQuestion(1, 0, 0)));
}

TEST_F(Passwords, ARecordOfAnotherSizeKeepsItsPasswords) {
  constexpr uint32_t BOTH = FIRST_PASSWORD_SET | SECOND_PASSWORD_SET;
  const struct {
    size_t size;
    uint32_t state;
  } cases[] = {{2, FIRST_PASSWORD_SET}, {80, BOTH}, {82, BOTH}, {4000, BOTH}};
  for (const auto& c : cases) {
    Store(VARIABLE_PASSWORDS, Bytes(c.size, 1));
    EXPECT_EQ(GetPasswordState(), c.state) << c.size << " bytes in the store";
    LoadVariableCache();
    EXPECT_EQ(GetPasswordState(), c.state) << c.size << " bytes in the cache";
    ReleaseVariableCache();
  }
  Store(VARIABLE_PASSWORDS, Join({Bytes(82), {1}}));
  machine.Pool().FailFromNth(1);
  EXPECT_EQ(GetPasswordState(), BOTH) << "a record that cannot be read";
  machine.Pool().StopFailing();
}

TEST_F(Passwords, TheStateComesFromTheCacheElseTheStore) {
  LoadVariableCache();
  SetPasswords(false, true);
  machine.Pool().FailFromNth(1);
  EXPECT_EQ(GetPasswordState(), SECOND_PASSWORD_SET);
  machine.Pool().StopFailing();
  LoadVariableCache();
  Edit(VARIABLE_PASSWORDS, 0, {1});
  EXPECT_EQ(GetPasswordState(), FIRST_PASSWORD_SET | SECOND_PASSWORD_SET);
}

TEST_F(Passwords, TheFirstIsAskedAtPowerOnAndOnlyOnce) {
  SetPasswords(true, true);
  granted = ACCESS_RESTRICTED;
  EXPECT_TRUE(CheckUserPswOverride());
  EXPECT_EQ(Security().accessLevel, ACCESS_RESTRICTED);
  EXPECT_FALSE(CheckPostPassword());
  CheckBootPassword();
  EXPECT_EQ(prompts, std::vector<uint32_t>{EXTERNAL_PROMPT_POWER_ON});
  EXPECT_EQ(sharedItems, (std::vector<uint32_t>{0, 3, 4, 5, 6, 7, 8, 9, 12, 13}));
}

TEST_F(Passwords, ALevelThatTheExternalPromptInventsIsRestricted) {
  SetPasswords(true, true);
  granted = static_cast<Access>(7);
  EXPECT_TRUE(CheckPostPassword());
  EXPECT_EQ(Security().accessLevel, ACCESS_RESTRICTED);
}

TEST_F(Passwords, TheSecondIsAskedOnlyAtTheBootCheck) {
  SetPasswords(false, true);
  EXPECT_FALSE(CheckPostPassword());
  CheckBootPassword();
  EXPECT_EQ(prompts, std::vector<uint32_t>{EXTERNAL_PROMPT_BOOT});

  Security().accessLevel = ACCESS_NONE;
  SetPasswords(false, false);
  CheckBootPassword();
  EXPECT_EQ(std::tuple(Security().accessLevel, prompts.size()), std::tuple(ACCESS_FULL, 1u));
}

TEST_F(Passwords, ThePlatformMayWaiveThePowerOnPrompt) {
  SetPasswords(true, false);
  constexpr EFI_GUID CHECK_USER = Guid("EF08280A-BC68-491B-AB3B-592562DAE583");
  const struct {
    uint8_t skip, force;
    std::optional<uint8_t> checkUser;
    bool asked;
  } cases[] = {{1, 0, 0, false}, {0, 0, 0, true}, {1, 1, 0, true}, {1, 0, 1, true}, {1, 0, std::nullopt, true}};
  for (const auto& c : cases) {
    const Bytes state = Join({{c.skip}, Bytes(69), {c.force}});
    static_cast<sandbox::StandInPost*>(Links.post)->postStateData = state.data();
    machine.Nvram().Delete(u"CheckUserPSW", CHECK_USER);
    if (c.checkUser) machine.Nvram().Set(u"CheckUserPSW", CHECK_USER, {*c.checkUser});
    Security().accessLevel = ACCESS_NONE;
    EXPECT_EQ(CheckUserPswOverride(), c.asked) << &c - cases;
  }
}

TEST_F(Passwords, AFailedPromptLocksTheConsoleEvenInsideANotification) {
  SetPasswords(true, false);
  granted = ACCESS_NONE;
  machine.Start([] {
    const ScopedTpl notification(TPL_CALLBACK);
    CheckPostPassword();
  });
  machine.QueueText(u"abc\r");
  machine.RunFor(5000);
  EXPECT_TRUE(machine.Running());
  EXPECT_EQ(machine.QueuedKeys(), 0u);
}

}  // namespace
}  // namespace settings
