/*
 * Calls the members of the POST services protocol as another driver would and checks the result on
 * the simulated screen. Most of it turns on which screen is up: none before the consoles arrive, a
 * graphical logo that holds messages back, or a text screen that shows them, with a move from logo
 * to text that happens once. SetQuietBoot(0) has to precede the first call of Services(), which
 * loads the driver, for a test to begin on the text screen. Calls that wait for a key run under
 * machine.Start, so that the test can look at the open dialog and then press keys. With an
 * external UI connected, the dialog calls are expected there instead.
 */
#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "post/boot_fixture.h"
#include "post/flow/consoles.h"
#include "post/flow/post_messages.h"
#include "post/flow/post_state.h"
#include "post/post_session.h"
#include "post/text/text_screen.h"
#include "stand_ins/external_post_ui.h"
#include "strings/engine.h"

namespace {

namespace key = sandbox::key;
using Position = std::pair<uint64_t, uint64_t>;

class PostScreen : public BootFixture {
 protected:
  using BootFixture::BootFixture;

  Position Cursor() {
    Position cursor;
    EXPECT_EQ(Services().GetPostCursor(&cursor.first, &cursor.second), EFI_SUCCESS);
    return cursor;
  }
  std::string Row(uint64_t row) { return machine.Text().Row(row); }
  long CountPixels(uint32_t color) {
    return std::ranges::count_if(machine.Screen().Pixels(),
                                 [&](uint32_t pixel) { return (pixel & 0xFFFFFF) == color; });
  }
};

TEST_F(PostScreen, MessagesSplitWrapAndTakeTheirAttribute) {
  SetQuietBoot(0);
  auto& post = Services();
  EXPECT_EQ(post.GetPostStatus(), POST_STATUS_TEXT_LOGO);
  const uint64_t top = Cursor().second;
  EXPECT_GT(top, 0u) << "below the logo";
  // A lone \r goes back to column 0 without a new row, so B overwrites the first A and gives "BA";
  // \n alone starts the next row at column 0. Each message ends its row. The first takes 3 rows
  // and the second wraps after 80 characters into 2, hence top + 5.
  post.ShowPostMessage(u"AA\rB\r\nC\nD");
  post.ShowPostMessage((std::u16string(80, u'x') + u"y").c_str());
  EXPECT_THAT((std::vector{Row(top), Row(top + 1), Row(top + 2), Row(top + 3), Row(top + 4)}),
              ElementsAre("BA", "C", "D", std::string(80, 'x'), "y"));
  EXPECT_EQ(Cursor(), Position(0, top + 5));

  uint8_t attribute = 0;
  post.SetPostMessageAttribute(0x1E);
  post.GetPostMessageAttribute(&attribute);
  EXPECT_EQ(attribute, 0x1E);
  EXPECT_EQ(post.SetPostCursor(CurrentPost().text.columns, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(post.SetPostCursor(10, 0), EFI_SUCCESS);
  // The last argument is not a colour: 0 is refused, and with 1 the text appears in the 0x1E set
  // above. No new row follows, so the cursor ends at column 10 + 2 = 12.
  EXPECT_EQ(post.ShowPostMessageWithAttribute(u"no", 0), EFI_UNSUPPORTED);
  EXPECT_EQ(post.ShowPostMessageWithAttribute(u"ok", 1), EFI_SUCCESS);
  EXPECT_EQ(Row(0), "          ok");
  EXPECT_EQ(machine.Text().Cell(10, 0).attribute, 0x1E);
  EXPECT_EQ(Cursor(), Position(12, 0));
  EXPECT_EQ(post.GetPostCursor(nullptr, nullptr), EFI_INVALID_PARAMETER);
}

TEST_F(PostScreen, LongOutputScrollsAndKeepsTheLastLines) {
  SetQuietBoot(0);
  const uint64_t top = Cursor().second;
  std::u16string lines = u"0";
  for (int i = 1; i < 60; ++i) lines += Format(u"\n%d", i);
  Services().ShowPostMessage(lines.c_str());
  Services().ShowPostMessage(u"60");
  // The last row must hold 60 and each row above it one less: with `bottom` at 28, row 27 shows
  // 59. On a screen with fewer than 25 rows from `top` down, its last row is the limit.
  const uint64_t bottom = std::min<uint64_t>(top + 24, CurrentPost().text.rows - 1);
  for (uint64_t row = top; row <= bottom; ++row) EXPECT_EQ(Row(row), std::to_string(60 - (bottom - row)));
  EXPECT_LT(Cursor().second, CurrentPost().text.rows);
}

TEST_F(PostScreen, LogoHoldsMessagesBackUntilTabIsPressed) {
  constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL INK = {3, 2, 1, 0}, PAPER = {6, 5, 4, 0};
  auto& post = Services();
  EXPECT_EQ(post.GetPostStatus(), POST_STATUS_GRAPHICAL_LOGO);
  EXPECT_EQ(post.DrawGraphicsText(u"Hi", 0, 0, 0, INK, PAPER), EFI_SUCCESS);
  // Pixels are stored blue first, so INK {3, 2, 1} reads as 0x010203 and PAPER {6, 5, 4} as
  // 0x040506. Two glyphs of 8 by 19 make 304 pixels, each of them ink or paper. Once Tab has
  // brought up the text screen no paper is left, and drawing is refused.
  EXPECT_EQ(CountPixels(0x010203) + CountPixels(0x040506), 2 * 8 * 19);
  post.ShowPostMessage(u"Memory is fine");
  EXPECT_FALSE(machine.Text().Contains("Memory is fine"));

  StartFlow();
  machine.Press(key::TAB);
  EXPECT_TRUE(machine.Text().Contains("Memory is fine"));
  EXPECT_EQ(CountPixels(0x040506), 0);
  EXPECT_EQ(post.DrawGraphicsText(u"Hi", 0, 0, 0, INK, PAPER), EFI_UNSUPPORTED);
}

TEST_F(PostScreen, DriverCanSwitchToTheTextScreenOnce) {
  auto& post = Services();
  post.ShowPostMessage(u"Early");
  EXPECT_EQ(post.SwitchToTextPostScreen(), EFI_SUCCESS);
  EXPECT_TRUE(machine.Text().Contains("Early"));
  EXPECT_EQ(post.SwitchToTextPostScreen(), EFI_UNSUPPORTED);
}

TEST_F(PostScreen, ProgressBarsCanBeStartedOnceTheLogoIsUp) {
  auto& post = Services();
  ASSERT_EQ(post.GetPostStatus(), POST_STATUS_GRAPHICAL_LOGO);
  // Two steps over 100 pixels are 50 each, so the first fills columns 10 to 59 and leaves 60
  // black. The second completes the bar, and the next round shows that a new one can then be
  // started elsewhere.
  for (const int top : {10, 30}) {
    post.StartProgressBar(10, top, 100, 10, 2);
    post.StepProgressBar();
    EXPECT_EQ(machine.Screen().Pixel(59, top + 5), 0xC0C0C0u);
    EXPECT_EQ(machine.Screen().Pixel(60, top + 5), 0u);
    post.StepProgressBar();
  }
}

TEST_F(PostScreen, MessageBoxLeavesNoTraceOnTheTextScreen) {
  SetQuietBoot(0);
  auto& post = Services();
  post.ShowPostMessage(u"Memory is fine");
  const std::string before = machine.Text().Contents();
  // The second round catches anything that closing the first box failed to put back, on the screen
  // or in the driver's own state.
  for (int time = 0; time < 2; ++time) {
    machine.Start([&] { post.ShowMessageBox(u"Fan", u"It has stopped", MESSAGE_BOX_OK, nullptr); });
    EXPECT_TRUE(machine.Text().Contains("It has stopped"));
    machine.Press(key::ENTER);
    EXPECT_EQ(machine.Text().Contents(), before);
  }
}

TEST_F(PostScreen, DialogMembersReachTheTextDialogs) {
  SetQuietBoot(0);
  auto& post = Services();
  // The text is checked while the call is still open, before the keys that answer it. The status
  // is checked inside the started function, as the call may return only after those keys.
  const auto show = [&](std::string_view text, std::vector<sandbox::Key> keys, std::function<EFI_STATUS()> call) {
    machine.Start([&] { EXPECT_EQ(call(), EFI_SUCCESS) << text; });
    EXPECT_TRUE(machine.Text().Contains(text)) << machine.Text().Contents();
    for (const sandbox::Key pressed : keys) machine.Press(pressed);
    machine.Finish();
  };
  uint8_t answer = 9;
  show("Sure?", {key::RIGHT, key::ENTER},
       [&] { return post.ShowMessageBox(u"T", u"Sure?", MESSAGE_BOX_YES_NO, &answer); });
  EXPECT_EQ(answer, 1);
  show("Extended", {key::ENTER}, [&] {
    return post.ShowMessageBoxEx(u"T", u"Extended", nullptr, 0, MESSAGE_BOX_OK, nullptr, 0, nullptr, 0, &answer,
                                 nullptr);
  });
  EXPECT_EQ(answer, 0);
  // Opening returns without a key and leaves a handle in `box`, which the closing call needs to
  // find the same box.
  void* box = nullptr;
  show("Working", {},
       [&] { return post.ShowProgressBox(PROGRESS_BOX_OPEN, u"T", u"Working", nullptr, 0, &box, nullptr); });
  EXPECT_EQ(post.ShowProgressBox(PROGRESS_BOX_CLOSE, nullptr, nullptr, nullptr, 0, &box, nullptr), EFI_SUCCESS);

  PopupMenuItem items[] = {{.stringId = STR_ENABLED}, {.stringId = STR_DISABLED}};
  uint16_t selected = 0;
  const auto menu = [&] { return post.ShowPopupMenu(nullptr, STR_ENABLED, 0, items, 2, &selected); };
  // The popup menu is refused until the flow has reached its wait. The test sets that status by
  // hand instead of running the flow.
  EXPECT_EQ(menu(), EFI_NOT_READY);
  Post.status = POST_STATUS_WAITING;
  show("Disabled", {key::DOWN, key::ENTER}, menu);
  EXPECT_EQ(selected, 1);
  // Four characters and the terminating null.
  char16_t value[5] = {};
  TextEntryItem field = {.labelId = STR_ENABLED, .maxLength = 4, .value = value};
  show("Enabled", {u'7', key::ENTER},
       [&] { return post.ShowTextEntryBox(SetupHiiHandle, STR_DISABLED, &field, 1, nullptr); });
  EXPECT_EQ(std::u16string(value), u"7");
  show("Notice", {}, [&] { return post.ShowInfoBox(u"T", u"Notice", 1, nullptr); });
}

// Calls a member with the arguments 1, 2, 3 and so on, each cast to its parameter's type, and
// expects the UI to get the same numbers in the same order. A swapped or dropped argument
// therefore shows. `slot` is the number under which the UI records the call.
template <typename... Args>
void ExpectForwarded(size_t slot, EFI_STATUS(EFIAPI* member)(Args...)) {
  std::vector<uint64_t> expected;
  [[maybe_unused]] const auto next = [&] { return expected.emplace_back(expected.size() + 1); };
  // The braces matter: they make the calls of `next` run from left to right, which a plain
  // argument list would not promise.
  const std::tuple<Args...> arguments{Args(next())...};
  EXPECT_EQ(std::apply(member, arguments), sandbox::ExternalPostUi::ANSWER) << slot;
  EXPECT_EQ(sandbox::ExternalPostUi::calls.back(), (sandbox::ExternalPostUi::Call{slot, expected}));
}

TEST_F(PostScreen, ExternalUiTakesTheDialogsOverWithTheirArguments) {
  const sandbox::ExternalPostUi ui(machine);
  auto& post = Services();
  Post.status = POST_STATUS_WAITING;
  ExpectForwarded(0, post.ShowMessageBox);
  ExpectForwarded(1, post.StartProgressBar);
  ExpectForwarded(2, post.StepProgressBar);
  ExpectForwarded(4, post.ShowInfoBox);
  ExpectForwarded(5, post.ShowPopupMenu);
  ExpectForwarded(6, post.ShowMessageBoxEx);
  ExpectForwarded(7, post.ShowProgressBox);
  ExpectForwarded(8, post.ShowTextEntryBox);
}

TEST_F(PostScreen, ExternalUiFollowsAndChangesThePowerOnStateThroughTheAddressesItIsGiven) {
  const sandbox::ExternalPostUi ui(machine);
  auto& post = Services();
  // This first call has to come before `shared` is read, since its answer shows that the UI is
  // connected and has been given the addresses.
  ASSERT_EQ(post.StepProgressBar(), sandbox::ExternalPostUi::ANSWER) << "the UI is connected";
  const auto& shared = sandbox::ExternalPostUi::shared;
  auto* graphics = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL**>(shared.at(EXTERNAL_UI_GRAPHICS_OUTPUT));
  auto* quietBoot = static_cast<uint8_t*>(shared.at(EXTERNAL_UI_QUIET_BOOT));
  ASSERT_TRUE(graphics && quietBoot);
  EXPECT_EQ(*graphics, LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) << "the display that the logo is on";
  EXPECT_NE(*quietBoot, 0);

  *quietBoot = 0;
  // Driver and UI use one and the same byte. Cleared by the UI, it makes the driver refuse the
  // switch as if the text screen were already up; set to 1 again, it allows the switch, which
  // clears it.
  EXPECT_EQ(post.SwitchToTextPostScreen(), EFI_UNSUPPORTED) << "the driver goes by the flag that the UI cleared";
  *quietBoot = 1;
  EXPECT_EQ(post.SwitchToTextPostScreen(), EFI_SUCCESS);
  EXPECT_EQ(*quietBoot, 0) << "and the UI sees the driver clear it";
}

class LateConsoles : public PostScreen {
 protected:
  LateConsoles() : PostScreen({.consoles = false}) {}
};

TEST_F(LateConsoles, ScreenStartsWithItsProgressBarWhenTheyArrive) {
  auto& post = Services();
  EXPECT_EQ(post.GetPostStatus(), POST_STATUS_INSTALLED);
  EXPECT_EQ(post.ShowPostMessage(u"x"), EFI_NOT_READY);
  EXPECT_EQ(post.ShowMessageBox(u"x", u"x", MESSAGE_BOX_OK, nullptr), EFI_NOT_READY);
  EXPECT_EQ(post.StepProgressBar(), EFI_UNSUPPORTED);
  // The bar is accepted before there is a screen and appears with the logo, its first step already
  // filled. A step is 100 / 4 = 25 pixels, so one more call fills columns 10 to 59: 50 is grey and
  // 70 still black.
  EXPECT_EQ(post.StartProgressBar(10, 10, 100, 10, 4), EFI_SUCCESS);
  machine.ConnectConsoles();
  EXPECT_EQ(post.GetPostStatus(), POST_STATUS_GRAPHICAL_LOGO);
  EXPECT_EQ(post.StepProgressBar(), EFI_SUCCESS);
  EXPECT_EQ(machine.Screen().Pixel(50, 15), 0xC0C0C0u);
  EXPECT_EQ(machine.Screen().Pixel(70, 15), 0u);
}

TEST_F(LateConsoles, MachineBootsWithoutAny) {
  AddOption(1);
  RunFlow();
  EXPECT_THAT(Started(), ElementsAre("1"));
}

class NoDisplay : public PostScreen {
 protected:
  NoDisplay() : PostScreen({.modes = {}}) {}
};

TEST_F(NoDisplay, FlowStartsATextScreenThatKeepsEarlierMessages) {
  // A graphics output without a usable mode must not be taken for a display, so `graphicsOutput`
  // ends up null. The text screen then uses the console's mode 0, 80 by 25, and the messages kept
  // from before start at row 0, as no logo is above them.
  EFI_GRAPHICS_OUTPUT_PROTOCOL withoutDevice = {};
  machine.Install(withoutDevice.GUID, &withoutDevice);
  SystemTable()->ConOut->SetMode(SystemTable()->ConOut, 0);
  Services().ShowPostMessage(u"one\ntwo");
  EXPECT_EQ(Services().GetPostStatus(), POST_STATUS_INSTALLED);
  StartFlow();
  EXPECT_EQ(CurrentPost().graphicsOutput, nullptr);
  EXPECT_EQ(Position(CurrentPost().text.columns, CurrentPost().text.rows), Position(80, 25));
  EXPECT_THAT((std::vector{Row(0), Row(1), Row(2)}), ElementsAre("one", "two", ""));
}

}  // namespace
