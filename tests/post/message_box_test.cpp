#include "engine/support/post_status.h"
#include "platform/firmware.h"
#include "post/dialogs/post_dialogs.h"
#include "post/dialogs/text_input_action.h"
#include "post/text/text_drawing.h"
#include "post/text_fixture.h"
#include "strings/post_dialogs.h"

namespace {

using namespace sandbox::key;

constexpr uint8_t UNWRITTEN = 0xEE;

class MessageBox : public TextScreenTest {
 protected:
  void Show(const char16_t* message, uint8_t type) {
    ClearTextScreen();
    machine.Start([=, this] { status = ShowSimpleTextMessageBox(u"Title", message, type, &answer); });
  }

  void ShowEx(uint8_t type, std::span<const uint16_t> buttons, std::span<const PostKey> hotKeys) {
    machine.Start([=, this] {
      status = ShowTextMessageBoxEx(u"Title", u"Message", u"Help", 0x1005, type, buttons.data(), buttons.size(),
                                    hotKeys.data(), hotKeys.size(), &answer, &key);
    });
  }

  EFI_STATUS status = EFI_NOT_READY;
  uint8_t answer = UNWRITTEN;
  PostKey key = {};
};

TEST_F(MessageBox, ShowsButtonsAndAnswersWithTheSelectedOne) {
  Show(u"Keep the new settings?\r\nYou may.", 0x12);
  EXPECT_EQ(Picture(), R"(
┌──────── Title ─────────┐
│                        │
│Keep the new settings?  │
│You may.                │
│                        │
├────────────────────────┤
│     Ok      Cancel     │
└────────────────────────┘
)");
  EXPECT_EQ(AttributeOf(u"Ok"), HIGHLIGHT_ATTRIBUTE);
  machine.Press(RIGHT, 2);
  EXPECT_EQ(AttributeOf(u"Ok"), 0x1F);
  EXPECT_EQ(AttributeOf(u"Cancel"), HIGHLIGHT_ATTRIBUTE);
  machine.Press(ENTER);
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(answer, 1);
}

TEST_F(MessageBox, WithoutButtonsOnlyEscapeClosesIt) {
  Show(u"Wait", 0x10);
  machine.Press(ENTER);
  EXPECT_TRUE(machine.Running());
  machine.Press(ESC);
  EXPECT_EQ(answer, 1);
}

TEST_F(MessageBox, ButtonsStayReadableForAnyLengthOfMessage) {
  Show(u"?", MESSAGE_BOX_OK_CANCEL);
  Find(u"│     Ok      Cancel   │");
  machine.Press(ENTER);
  EXPECT_EQ(answer, 0);

  const std::u16string endless(4000, u'x');
  Show(endless.c_str(), MESSAGE_BOX_YES_NO);
  Find(u"│" + std::u16string(43, u'x') + u"│");
  EXPECT_EQ(Find(u"Yes").row, 28);
  machine.Press(ESC);
}

TEST_F(MessageBox, CustomButtonsAndHotKeys) {
  const uint16_t buttons[] = {STR_YES, STR_NO, STR_CANCEL, STR_OK, STR_OK};
  ShowEx(MESSAGE_BOX_CUSTOM, buttons, {});
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  ShowEx(MESSAGE_BOX_CUSTOM, {}, {});
  EXPECT_EQ(status, EFI_INVALID_PARAMETER);

  const PostKey hotKeys[] = {{0, u'q', 0}, {F1.scanCode, 0, 0}};
  ShowEx(MESSAGE_BOX_CUSTOM, {buttons, 3}, hotKeys);
  EXPECT_EQ(AttributeOf(u"Message"), 0x4F);
  machine.Press(F2);
  machine.Press(F1);
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(key.scanCode, F1.scanCode);
  EXPECT_EQ(answer, UNWRITTEN);

  ShowEx(MESSAGE_BOX_NO_BUTTONS, {}, {});
  Find(u"─ Help ─");
  machine.Press(u'x');
  EXPECT_FALSE(machine.Running());
  EXPECT_EQ(answer, UNWRITTEN);

  ShowEx(MESSAGE_BOX_CUSTOM, {buttons, 3}, {});
  machine.Press(RIGHT, 4);
  machine.Press(ENTER);
  EXPECT_EQ(answer, 2);
}

TEST_F(MessageBox, ASecondTimedBoxClosesTheFirst) {
  Post.status = POST_STATUS_FRONT_END;
  const size_t events = machine.EventCount();
  EFI_EVENT timer = nullptr;
  EXPECT_EQ(ShowTimedTextMessageBox(u"", u"The first of the two", 1, &timer), EFI_SUCCESS);
  EXPECT_EQ(ShowTimedTextMessageBox(u"", u"Second", 3, &timer), EFI_SUCCESS);
  EXPECT_EQ(machine.EventCount(), events + 1);
  machine.Clock().Advance(2900);
  EXPECT_FALSE(machine.Text().Contains("The"));
  EXPECT_TRUE(machine.Text().Contains("Second"));
  machine.Clock().Advance(200);
  EXPECT_EQ(Picture(), "\n");
  EXPECT_EQ(machine.EventCount(), events);
}

TEST_F(MessageBox, ProgressBarFillsInWholeSteps) {
  void* box = nullptr;
  const auto call = [&](uint8_t action, const char16_t* message, uint64_t percent) {
    machine.Run([&] { status = ShowTextProgressBox(action, u"Flash", message, u"Stay on", percent, &box, &key); });
    return status;
  };
  EXPECT_EQ(call(PROGRESS_BOX_UPDATE, nullptr, 1), EFI_UNSUPPORTED);
  ASSERT_EQ(call(PROGRESS_BOX_OPEN, u"Twenty-six columns of text", 0), EFI_SUCCESS);
  Find(u"─0%─");

  machine.QueueKey(ESC);
  call(PROGRESS_BOX_UPDATE, u"Writing", 37);
  EXPECT_EQ(key.scanCode, ESC.scanCode);
  EXPECT_EQ(Picture(), R"(
┌────────── Flash ───────────┐
│                            │
│          Writing           │
│                            │
├────────────37%─────────────┤
│██████████                  │
└───────── Stay on ──────────┘
)");
  call(PROGRESS_BOX_UPDATE, nullptr, 250);
  Find(u"│" + std::u16string(28, FULL_BLOCK) + u"│");
  call(PROGRESS_BOX_CLOSE, nullptr, 0);
  EXPECT_EQ(call(PROGRESS_BOX_UPDATE, nullptr, 1), EFI_UNSUPPORTED);
}

TEST_F(MessageBox, InputKeepsItsActionTakesOneKeyOfABurstAndGathersTicks) {
  sandbox::Key lockChange(0);
  lockChange.toggleState = KeyCodeData::PARTIAL_REPORT;
  machine.QueueKey(lockChange);
  machine.QueueText(u"ab");
  machine.Run([] {
    TextInputAction input;
    ASSERT_EQ(input.Status(), EFI_SUCCESS);
    EXPECT_EQ(input.GetAction(), EFI_UNSUPPORTED);
    EXPECT_EQ(input.Action().kind, ActionKind::None);
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_EQ(input.GetAction(), EFI_SUCCESS);
      EXPECT_EQ(input.Action().kind, ActionKind::Key);
      EXPECT_EQ(input.Action().key.character, u'a');
    }
    input.ClearAction();
    BootServices()->Stall(320'000);
    ASSERT_EQ(input.GetAction(), EFI_SUCCESS);
    EXPECT_EQ(input.Action().kind, ActionKind::Timer);
    EXPECT_EQ(input.Action().ticks, 3u);
    // The rest of the burst is gone.
    EXPECT_EQ(input.NextAction(), nullptr);
  });
}

}  // namespace
