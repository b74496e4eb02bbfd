#include <gtest/gtest.h>

#include <cstring>

#include "engine/security/password.h"
#include "platform/uefi/external_post_ui.h"
#include "post/layer_functions.h"
#include "sandbox/machine.h"

namespace {

using namespace sandbox::key;

constexpr EFI_GUID PASSWORDS_GUID = Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34");
constexpr EFI_GUID SYSTEM_ACCESS_GUID = Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC");

class PasswordPrompt : public testing::Test {
 protected:
  void SetPasswords(std::u16string_view first, std::u16string_view second) {
    machine.InstallBoard();
    PasswordRecord record = {};
    for (auto [text, field] : {std::pair{first, &record.first}, {second, &record.second}}) {
      char16_t characters[PASSWORD_LENGTH] = {};
      text.copy(characters, PASSWORD_LENGTH);
      if (!text.empty()) EncodePassword(characters, sizeof characters);
      std::memcpy(field->data(), characters, sizeof characters);
    }
    machine.Nvram().SetValue(u"QELOVMSetup", PASSWORDS_GUID, record);
  }

  std::optional<uint8_t> SystemAccess() {
    return machine.Nvram().GetValue<uint8_t>(u"SystemAccess", SYSTEM_ACCESS_GUID);
  }

  sandbox::Machine machine;
};

TEST_F(PasswordPrompt, ThePasswordGivenDecidesTheLevel) {
  const struct {
    std::u16string_view first, second, typed;
    Access level;
  } cases[] = {
      {u"user", u"admin", u"USER\r", ACCESS_RESTRICTED},
      {u"user", u"admin", u"admix\bn\r", ACCESS_FULL},
      {u"same", u"same", u"same\r", ACCESS_FULL},
      {u"only", u"", u"only\r", ACCESS_FULL},
      {u"abcdefghijklmnopqrst", u"", u"abcdefghijklmnopqrstuvw\r", ACCESS_FULL},
  };
  for (const auto& c : cases) {
    machine.Restart();
    SetPasswords(c.first, c.second);
    machine.PowerOn();
    ASSERT_TRUE(machine.Text().Contains("Enter Password"));
    machine.Type(c.typed);
    EXPECT_EQ(Security().accessLevel, c.level);
    EXPECT_EQ(SystemAccess(), c.level == ACCESS_RESTRICTED ? 1 : 0);
    EXPECT_FALSE(machine.Text().Contains("Enter Password"));
  }
}

TEST_F(PasswordPrompt, EscapeCostsNoAttemptAndTheTextIsNeverShown) {
  SetPasswords(u"secret", u"");
  machine.PowerOn();
  machine.Type(u"secr");
  EXPECT_TRUE(machine.Text().Contains("│ ****                 │"));
  machine.Press(ESC, 5);
  EXPECT_FALSE(machine.Text().Contains("*"));
  machine.Type(u"a\r\rb\r\rsecret\r");
  EXPECT_EQ(Security().accessLevel, ACCESS_FULL);
  EXPECT_EQ(machine.Text().Transcript().find("secr"), std::string::npos);
}

TEST_F(PasswordPrompt, ThreeFailuresLockTheConsole) {
  SetPasswords(u"secret", u"");
  machine.PowerOn();
  // An empty line must not match the second password, whose field is empty too.
  machine.Press(ENTER);
  EXPECT_TRUE(machine.Text().Contains("Invalid Password"));
  machine.Press(ENTER);
  EXPECT_FALSE(machine.Text().Contains("Invalid Password"));
  machine.Type(u"secre\r\rsecrets\r\rsecret\r");
  machine.RunFor(30'000);
  EXPECT_TRUE(machine.Text().Contains("Invalid Password"));
  EXPECT_EQ(Security().accessLevel, ACCESS_NONE);
  EXPECT_EQ(SystemAccess(), std::nullopt);
}

TEST_F(PasswordPrompt, AnExternalUiTakesOverEachStep) {
  static std::string steps;
  const ExternalPostUiProtocol ui = {
      .ReadPasswordKeys = [](char16_t* buffer, uint64_t, uint64_t column, uint64_t) EFIAPI -> EFI_STATUS {
        std::u16string_view(steps.ends_with("invalid ") ? u"admin" : u"guess").copy(buffer, PASSWORD_LENGTH);
        steps += "read@" + std::to_string(column) + " ";
        return EFI_SUCCESS;
      },
      .DrawPasswordPrompt = [](uint16_t, uint64_t, uint64_t* column, uint64_t*) EFIAPI { *column = 7; },
      .ShowInvalidPassword = [](uint64_t, uint64_t, uint64_t, uint64_t, uint8_t) EFIAPI { steps += "invalid "; },
  };
  SetPasswords(u"", u"admin");
  ASSERT_EQ(machine.LoadDriver(), EFI_SUCCESS);
  machine.Install(ExternalPostUiProtocol::GUID, &ui);
  uint64_t attempts = 3;
  EXPECT_EQ(PromptPostPassword(attempts), ACCESS_FULL);
  EXPECT_EQ(steps, "read@7 invalid read@7 ");
  EXPECT_EQ(attempts, 2u);
}

}  // namespace
