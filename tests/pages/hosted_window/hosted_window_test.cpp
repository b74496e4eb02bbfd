/*
 * Exercises the window that hosts a graphical client, here the on-screen keyboard, and the canvas
 * that holds the client's picture. Keys are struck by clicking where the keyboard's layout puts
 * them within the client area, and the text must arrive in the edit box beneath. The window comes
 * up either for an edit box or by a toggle, and the tests follow who takes it down: the edit, a
 * real key, a dialog, its Close key or the end of the setup.
 */
#include "pages/hosted_window/hosted_window.h"

#include "board/screen_keyboard/key_layout.h"
#include "pages/hosted_window/client_canvas.h"
#include "pages/setup_rig.h"
#include "platform/firmware.h"
#include "post/post_session.h"

namespace {

using namespace sandbox::key;

constexpr char16_t BCLK[] = u"BCLK Frequency (MHz)";
constexpr uint32_t FRAME = 0xF08040;

class HostedWindow : public testing::Test, protected SetupRig {
 protected:
  void SetUp() override { OpenSetup(); }

  static GopClientProtocol& Client() { return *LocateProtocol<GopClientProtocol>(); }
  static kit::IntRect Area() { return GetClientArea(Client()); }
  // Judges by the screen itself: one pixel in the frame, 4 above the client area, must have the
  // frame's colour.
  bool IsUp() {
    Settle();
    return machine.Screen().Pixel(Area().left + 50, Area().top - 4) == FRAME;
  }

  // The mode must be the one the window was opened with, or the clicks land on other keys. The
  // area is read anew for each click, so this also works after the window has been dragged.
  void Strike(GopClientInputMode mode, std::initializer_list<std::u16string_view> captions) {
    const board::KeyLayout layout = board::LayOutKeys(mode, false);
    for (const std::u16string_view caption : captions) {
      const kit::IntRect key = std::ranges::find(layout.keys, caption, &board::ScreenKey::caption)->area;
      machine.Click(Area().left + key.left + 8, Area().top + key.top + 8);
      Settle();
    }
  }
};

TEST_F(HostedWindow, TheKeyboardTypesByPointerAloneAndGivesWayToARealOne) {
  Focus(u"Asset Tag");
  Click(ValueNode(u"Asset Tag")->Element());
  Screenshot("screen_keyboard");
  // Shift holds for one letter and Back removes the c, which leaves Ab; Enter takes the text and
  // closes the window.
  Strike(GopClientInputMode::FULL, {u"Shift", u"a", u"b", u"c", u"Back", u"Enter"});
  EXPECT_EQ(ValueOf(u"Asset Tag"), u"Ab");
  EXPECT_FALSE(IsUp());

  OpenTab(u"Tuning");
  Click(ValueNode(BCLK)->Element());
  EXPECT_TRUE(IsUp());
  Strike(GopClientInputMode::DIGITS, {u"1"});
  // The first real key takes the window down but not the edit: the 1 struck on the screen and the
  // typed 05 make 105.
  Type(u"05");
  EXPECT_FALSE(IsUp());
  Press(ENTER);
  EXPECT_EQ(ValueOf(BCLK), u"105");
}

TEST_F(HostedWindow, IsDraggedByItsFrameInMidEditAndStaysOnTheScreen) {
  OpenTab(u"Tuning");
  Click(ValueNode(BCLK)->Element());
  Strike(GopClientInputMode::DIGITS, {u"9"});
  const kit::IntRect before = Area();
  EXPECT_FALSE(CurrentPost().clientPointerRoute(before.left, before.top + 1));
  EXPECT_TRUE(CurrentPost().clientPointerRoute(before.left + 1, before.top + 1));
  // A drag that starts inside the client area belongs to the client and must not move the window.
  machine.Drag(before.left + 2, before.top + 2, before.left + 2, before.top + 90);
  EXPECT_EQ(Area(), before);

  machine.Drag(before.left + 10, before.top - 10, 1020, before.top - 110);
  // Downwards and upwards the window follows the pointer, here by 100 pixels. To the right it is
  // held back, so that the client area ends at 1022 on a screen 1024 wide.
  EXPECT_EQ(Area(), kit::IntRect::FromSize(1022 - before.Width(), before.top - 100, before.Width(), before.Height()));
  Strike(GopClientInputMode::DIGITS, {u"5", u"Enter"});
  // The 9 struck before the drag is still there, so moving the window has not ended the edit.
  EXPECT_EQ(ValueOf(BCLK), u"95");
}

TEST_F(HostedWindow, AToggledWindowWaitsForADialogAndIsReleasedWithSetup) {
  machine.Run([] { ToggleGopClientWindow(); });
  OpenTab(u"Exit");
  EXPECT_TRUE(IsUp());
  Click(u"Discard Changes & Exit");
  // The window steps aside while the dialog is open and returns by itself after Cancel.
  EXPECT_FALSE(Client().active);
  Click(u"Cancel");
  EXPECT_TRUE(IsUp());
  Click(u"Discard Changes & Exit");
  Click(u"Ok");
  EXPECT_FALSE(CurrentPost().clientPointerRoute);
  // The protocol can still be found after the setup has ended, but it refuses to start a client.
  EXPECT_EQ(Client().ClientStart(&Client()), EFI_NOT_READY);
}

// The keyboard's own Close key takes down a toggled window, which an edit box may then bring up as its own.
TEST_F(HostedWindow, AToggledWindowClosedByItsKeyIsTheEditBoxsOnceReopened) {
  machine.Run([] { ToggleGopClientWindow(); });
  ASSERT_TRUE(IsUp());
  Strike(GopClientInputMode::FULL, {u"Close"});
  EXPECT_FALSE(IsUp());

  Focus(u"Asset Tag");
  Click(ValueNode(u"Asset Tag")->Element());
  EXPECT_TRUE(IsUp());
  Strike(GopClientInputMode::FULL, {u"Enter"});
  // Going down with Enter shows that the window now belongs to the edit box.
  EXPECT_FALSE(IsUp());
}

TEST(ClientCanvas, KeepsTheRestOfThePictureAndRefusesWhatLeavesIt) {
  const sandbox::Machine machine;
  const auto area = kit::IntRect::FromSize(10, 20, 3, 2);
  ClientCanvas canvas;
  std::vector<uint32_t> pixels = {1, 2, 3, 4, 5, 6};
  const uint32_t column[] = {8, 9};
  EXPECT_EQ(canvas.ClientBltToWindow(area, pixels.data(), 0, 0, 3, 2), EFI_SUCCESS);
  // Replaces only the right column, so the picture becomes 1 2 8 over 4 5 9.
  EXPECT_EQ(canvas.ClientBltToWindow(area, column, 12, 20, 1, 2), EFI_SUCCESS);

  // One step beyond each side, then two values that overflow: 11 plus the largest width wraps
  // round to 10, and the last x would be 10 if cut to 32 bits.
  const std::array<UINTN, 4> outside[] = {{9, 20, 1, 1},  {10, 19, 1, 1},         {12, 20, 2, 1},
                                          {10, 21, 1, 2}, {11, 20, ~UINTN{0}, 1}, {UINTN{1} << 32 | 10, 20, 1, 1}};
  for (const auto& [x, y, width, height] : outside) {
    EXPECT_EQ(canvas.ClientBltToWindow(area, column, x, y, width, height), EFI_INVALID_PARAMETER);
    EXPECT_EQ(canvas.ClientBltFromWindow(area, pixels.data(), x, y, width, height), EFI_INVALID_PARAMETER);
  }
  EXPECT_EQ(canvas.ClientBltFromWindow(area, pixels.data(), 11, 20, 2, 2), EFI_SUCCESS);
  // The four pixels read are packed at the start of the buffer; the last two keep their old
  // values, which also shows that the refused reads wrote nothing there.
  EXPECT_EQ(pixels, (std::vector<uint32_t>{2, 8, 5, 9, 5, 6}));
}

}  // namespace
