#include "engine/security/password.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/setup_rig.h"

namespace {

using namespace sandbox::key;

constexpr char16_t USER[] = u"User Password";
constexpr char16_t ADMINISTRATOR[] = u"Administrator Password";

class PasswordDialogTest : public testing::Test, public SetupRig {
 protected:
  void SetUp() override {
    OpenSetup();
    Activate(u"Security");
  }

  // Enter leads from field to field, and on to "Ok".
  void Fill(std::initializer_list<std::u16string_view> fields) {
    for (const std::u16string_view text : fields) {
      Type(text);
      Press(ENTER);
    }
    Screenshot("password_dialog");
    Press(ENTER);
  }

  void Set(std::u16string_view row, std::u16string_view password) {
    Activate(row);
    EXPECT_FALSE(Shows(u"Enter Current Password"));
    Fill({password, password});
  }

  static bool UserPasswordIs(std::u16string_view text) {
    return std::ranges::equal(LoadPasswordVariable()->first, EncodePasswordCopy(text, PASSWORD_FIELD_SIZE));
  }
};

TEST_F(PasswordDialogTest, ClearingOnePasswordLeavesTheOther) {
  Set(ADMINISTRATOR, u"admin");
  Set(USER, u"user");
  ASSERT_EQ(GetPasswordState(), FIRST_PASSWORD_SET | SECOND_PASSWORD_SET);

  Activate(USER);
  Fill({u"USER", u"", u""});
  EXPECT_TRUE(Shows(u"Clear Old Password. Continue?"));
  Click(u"Cancel");
  Fill({u"user", u"", u""});
  Click(u"Ok");
  EXPECT_EQ(GetPasswordState(), SECOND_PASSWORD_SET);
}

TEST_F(PasswordDialogTest, AChangeNeedsTheCurrentPasswordAndAValidNewOne) {
  Set(USER, u"first");
  Activate(USER);
  const struct {
    const char16_t *current, *next, *confirmation, *complaint;
  } attempts[] = {
      {u"", u"second", u"second", u"Invalid Password"},
      {u"firs", u"second", u"second", u"Invalid Current Password. Retry?"},
      {u"first", u"second", u"secand", u"Invalid Password"},
      {u"first", u"ab", u"ab", u"Invalid Password"},
  };
  for (const auto& attempt : attempts) {
    Fill({attempt.current, attempt.next, attempt.confirmation});
    EXPECT_TRUE(Find(attempt.complaint));
    EXPECT_TRUE(UserPasswordIs(u"first"));
    Press(ENTER);
  }
  // What the fields refuse must not be stored either.
  Fill({u"\bfirst", u"a+b-c_déx\b0123456789012345", u"a+b-c_d0123456789012"});
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_TRUE(UserPasswordIs(u"a+b-c_d0123456789012"));
}

}  // namespace
