#include "platform/firmware.h"
#include "post/dialogs/post_dialogs.h"
#include "post/text_fixture.h"
#include "sandbox/host/freed_secrets.h"

namespace {

using namespace sandbox::key;

enum : uint16_t { TITLE = 1, USER, PIN };

class TextEntry : public TextScreenTest {
 protected:
  void Open(TextEntryFilterFunction filter = nullptr) {
    if (!strings) strings = AddStrings({u"Log in", u"User name", u"PIN"});
    machine.Start([=, this] { status = RunTextEntryBox(strings, TITLE, items, 2, filter); });
  }

  char16_t user[9] = u"ann";
  char16_t pin[5] = u"";
  TextEntryItem items[2] = {{USER, 8, TEXT_FILTER_ANY, 0, user}, {PIN, 4, TEXT_FILTER_DIGITS, 1, pin}};
  EFI_HII_HANDLE strings = nullptr;
  EFI_STATUS status = EFI_NOT_READY;
};

TEST_F(TextEntry, FiltersHidesAndStoresWhatIsTyped) {
  Open();
  machine.Type(u"\bk m\r1a! 2+345");
  EXPECT_EQ(Picture(), R"(
┌───────────────────────────┐
│           Log in          │
├───────────────────────────┤
│   User name  [ank m   ]   │
│         PIN  [****]       │
└───────────────────────────┘
)");
  const auto& console = *SystemTable()->ConOut->Mode;
  EXPECT_FALSE(console.CursorVisible);
  machine.Press(UP);
  EXPECT_TRUE(console.CursorVisible);
  EXPECT_EQ(console.CursorColumn, Find(u"ank m").column + 5);

  machine.Type(u"\r\r");
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(std::u16string(user) + u"/" + pin, u"ank m/1234");
  EXPECT_EQ(Picture(), "\n");
}

TEST_F(TextEntry, NoFreedBlockHoldsAHiddenText) {
  const sandbox::FreedSecretWatch watch({BytesIn(std::u16string_view(u"739"))});
  std::ranges::copy(u"7391", pin);
  Open();
  machine.Type(u"\r\b5\r");
  EXPECT_EQ(std::u16string_view(pin), u"7395");
  EXPECT_EQ(watch.Copies(), 0);
}

TEST_F(TextEntry, EscapeChangesNoValue) {
  items[0].filter = TEXT_FILTER_CALLER;
  Open([](uint16_t, char16_t character, char16_t* text) EFIAPI -> uint8_t { return character != text[0]; });
  machine.Type(u"abab\r1");
  Find(u"[annbb ");
  machine.Press(ESC);
  EXPECT_EQ(status, EFI_ABORTED);
  EXPECT_EQ(std::u16string(user) + pin, u"ann");
}

TEST_F(TextEntry, RefusesWhatItCannotShow) {
  items[1].maxLength = 0;
  Open();
  EXPECT_EQ(status, EFI_INVALID_PARAMETER);
  items[1].maxLength = 200;
  Open();
  EXPECT_EQ(status, EFI_UNSUPPORTED);
}

TEST_F(TextEntry, IsNotAcceptedWhenMemoryIsShort) {
  strings = AddStrings({u"Log in", u"User name", u"PIN"});
  machine.Pool().FailLargerThan(sizeof(TextScreenBuffer) - 1);
  Open();
  EXPECT_EQ(status, EFI_OUT_OF_RESOURCES);
}

}  // namespace
