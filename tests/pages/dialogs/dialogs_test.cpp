/*
 * Opens the message, selection, progress and edit boxes as a driver would, and answers them with
 * keys and clicks. Call() starts the request on the machine and lets the screen settle, so a test
 * goes on while the box is still waiting. `returned` tells whether the request has come back, and
 * `status`, `answer` and `selected` hold what it gave. The last tests cover calls made without a
 * front end and the layout of a long list.
 */
#include "forms/setup.h"
#include "gui/core/paint_manager.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/cached_settings.h"
#include "pages/dialogs/message_box.h"
#include "pages/dialogs/select_popup.h"
#include "pages/setup_rig.h"
#include "pages/user_profile/user_profile_page.h"
#include "platform/firmware.h"
#include "platform/uefi/post_services.h"

namespace {

using namespace sandbox::key;

// Calls the post services as another driver would while setup is open.
class DialogsTest : public testing::Test, public SetupRig {
 protected:
  void SetUp() override {
    OpenSetup();
    post = LocateProtocol<PostServicesProtocol>();
    strings = machine.AddPackageList(
        Guid("0B7A61C2-54D3-4E89-9F10-2C8E7D6A3B45"),
        {sandbox::Machine::StringPackage("en-US", {u"English", u"Title", u"Help", u"Red", u"Green", u"Blue"})});
  }

  // A box blocks its caller until it is answered, so the call runs beside the test. It is copied
  // into the started function because Call() returns while the box may still be open.
  void Call(std::function<void()> call) {
    returned = false;
    machine.Start([this, call] {
      call();
      returned = true;
    });
    Settle();
  }

  // Only the pointer to `text` is captured, so the caller keeps its string alive until the box is
  // answered.
  void OpenBox(uint8_t type, const char16_t* text = u"Go on?") {
    Call([=, this] { post->ShowMessageBox(u"Question", text, type, &answer); });
  }

  // The items are captured by value, which keeps the array in place for as long as the popup is
  // open; `mutable` lets data() give the non-const pointer.
  void OpenPopup(std::vector<PopupMenuItem> items) {
    Call([=, this]() mutable {
      status = post->ShowPopupMenu(strings, TITLE, HELP, items.data(), items.size(), &selected);
    });
  }

  // These ids follow the order of the strings in SetUp, where "English" takes id 1. A string added
  // there must be added here at the same place.
  enum : uint16_t { TITLE = 2, HELP, RED, GREEN, BLUE };
  PostServicesProtocol* post = nullptr;
  EFI_HII_HANDLE strings = nullptr;
  bool returned = false;
  EFI_STATUS status = EFI_NOT_READY;
  uint8_t answer = 0xFF;
  uint16_t selected = 0xFFFF;
};

TEST_F(DialogsTest, MessageBoxesAnswerWithTheButtonAndGiveTheFocusBack) {
  Focus(u"Asset Tag");
  OpenBox(MESSAGE_BOX_OK);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"Question", u"Go on?", u"Ok"}));
  // F10 must do nothing under a box: the ENTER after it still answers Ok instead of confirming a
  // save.
  Press(F10);
  Press(ENTER);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(FocusedText(), u"Asset Tag");

  // The expected answers go 0, 1, 0, 1 through this test, so a box that left `answer` untouched
  // would be noticed.
  OpenBox(MESSAGE_BOX_YES_NO);
  Screenshot("message_box");
  Press(RIGHT);
  EXPECT_EQ(FocusedText(), u"No");
  Press(ENTER);
  EXPECT_EQ(answer, 1);

  OpenBox(MESSAGE_BOX_CUSTOM);
  Click(u"Ok");
  EXPECT_EQ(answer, 0);

  OpenBox(MESSAGE_BOX_OK);
  // Escape gives 1 even where Ok is the only button, which keeps it apart from the 0 of Ok.
  Press(ESC);
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(IsAdvancedPageShown());
}

TEST_F(DialogsTest, AfterADriversBoxIsConfirmedTheRowsShowWhatTheDriverChanged) {
  constexpr char16_t BCLK[] = u"BCLK Frequency (MHz)";
  OpenTab(u"Tuning");
  ASSERT_EQ(ValueOf(BCLK), u"100");
  Call([this] {
    // Written straight into the cached settings, past the page, so the row can show 107 only if it
    // is read again after the box closes.
    FindCachedSettings(u"Setup")[board::setup_forms::BCLK_OFFSET] = 107;
    post->ShowMessageBox(u"Question", u"Go on?", MESSAGE_BOX_OK, &answer);
  });
  Press(ENTER);
  EXPECT_TRUE(returned);
  EXPECT_EQ(ValueOf(BCLK), u"107");
}

TEST_F(DialogsTest, ThePageBeneathTakesNoClicks) {
  const CElement* tab = Find(u"Tuning");
  OpenBox(MESSAGE_BOX_OK);
  Click(tab);
  EXPECT_FALSE(returned);
  Press(ENTER);
  // Still the first page: the click on the tab was dropped, not kept until the box had gone.
  EXPECT_TRUE(Shows(u"BIOS Information"));
}

TEST_F(DialogsTest, AnEndlessMessageLeavesItsButtonOnScreen) {
  std::u16string text;
  for (int i = 0; i < 1000; ++i) text += u"and on ";
  OpenBox(MESSAGE_BOX_OK, text.c_str());
  Screenshot("message_box_long");
  Click(u"Ok");
  EXPECT_EQ(answer, 0);
}

TEST_F(DialogsTest, CaptureFailureDoesNotAnswerTheBoxBeneath) {
  OpenBox(MESSAGE_BOX_YES_NO);
  Press(RIGHT);
  Press(F12);
  Press(F12);
  EXPECT_TRUE(Shows(u"Screen Capture Failed"));
  // This ENTER belongs to the failure box on top. The question beneath stays open with its focus
  // on No.
  Press(ENTER);
  EXPECT_FALSE(returned);
  EXPECT_EQ(FocusedText(), u"No");
  // F1 must not open anything over the question, so the next ENTER answers it.
  Press(F1);
  Press(ENTER);
  EXPECT_EQ(answer, 1);
}

TEST_F(DialogsTest, PopupGivesTheIndexInTheCallersArray) {
  // The hidden first item keeps its place in the count: Green is 1 and Blue is 2, though they are
  // shown as the first and second rows.
  const std::vector<PopupMenuItem> items = {{.stringId = RED, .type = POPUP_ITEM_HIDDEN}, {GREEN}, {BLUE}};
  OpenPopup(items);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"Title", u"Help", u"Green", u"Blue", u"Ok", u"Cancel"}));
  Press(DOWN);
  Screenshot("select_popup");
  Press(ENTER);
  EXPECT_EQ(std::pair(status, selected), std::pair(EFI_SUCCESS, uint16_t{2}));

  // The last choice must not pass for that of an empty list.
  OpenPopup({items[0]});
  // The status is there while the message still shows, so the call did not wait for it to be
  // closed.
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_TRUE(Shows(u"No Valid File Available"));
  Press(ENTER);

  OpenPopup(items);
  Click(u"Green");
  EXPECT_EQ(std::pair(status, selected), std::pair(EFI_SUCCESS, uint16_t{1}));

  OpenPopup(items);
  // Ok reached with TAB has no row chosen, so it counts as no choice.
  Press(TAB);
  EXPECT_EQ(FocusedText(), u"Ok");
  Press(ENTER);
  EXPECT_EQ(status, EFI_UNSUPPORTED);

  OpenPopup(items);
  Press(ESC);
  EXPECT_TRUE(returned && IsAdvancedPageShown());
  EXPECT_EQ(status, EFI_UNSUPPORTED);
}

TEST_F(DialogsTest, ProgressBoxReturnsAtOnceAndStaysUntilClosed) {
  void* box = nullptr;
  const auto show = [&](uint8_t action, uint64_t percent, void** handle) {
    Call([=, this] {
      status = post->ShowProgressBox(action, u"Update", u"Writing", nullptr, percent, handle, nullptr);
    });
    ASSERT_TRUE(returned);
  };
  show(PROGRESS_BOX_OPEN, 0, &box);
  EXPECT_FALSE(GetPaintManager().GetCursorElement()->IsVisible());
  show(PROGRESS_BOX_UPDATE, 50, &box);
  // Without a handle the update is refused, and the box goes on showing 50.
  show(PROGRESS_BOX_UPDATE, 60, nullptr);
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  Press(ESC);
  EXPECT_TRUE(Find(u"Progress: 50%"));
  Screenshot("progress_box");
  // At 100 percent the box stays at 99 and each further update adds a dot, starting over after
  // three.
  for (const std::u16string dots : {u"", u".", u"..", u"...", u""}) {
    show(PROGRESS_BOX_UPDATE, 100, &box);
    EXPECT_TRUE(Find(u"Progress: 99%" + dots));
  }
  show(PROGRESS_BOX_CLOSE, 0, &box);
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_TRUE(GetPaintManager().GetCursorElement()->IsVisible());
}

TEST_F(DialogsTest, EditBoxWritesTheBufferOnlyOnCommit) {
  char16_t text[5] = u"a";
  // `handle` is copied because it ends with this lambda's call, while the box is still open. The
  // limit of 4 leaves the fifth place of `text` for the terminator.
  const auto open = [&](EFI_HII_HANDLE handle) { Call([&, handle] { ShowEditBox(handle, TITLE, HELP, text, 4); }); };
  open(nullptr);
  EXPECT_TRUE(Shows(u"Edit Box"));
  Type(u"xy");
  Click(u"Cancel");
  EXPECT_EQ(std::u16string(text), u"a");

  open(strings);
  Type(u"bcdef");
  Screenshot("edit_dialog");
  Click(u"Ok");
  EXPECT_EQ(std::u16string(text), u"abcd");

  // A null handle now falls back on the strings of the box before, giving "Title"; the first box
  // had none to fall back on and showed "Edit Box".
  open(nullptr);
  EXPECT_TRUE(Find(u"Title"));
  Press(BACKSPACE);
  Press(ENTER);
  EXPECT_TRUE(returned);
  EXPECT_EQ(std::u16string(text), u"abc");
}

// Setup is marked as running a little before its front end is up and after it is gone.
TEST(EditBox, OutsideARunOfTheFrontEndNothingIsShownAndTheBufferIsKept) {
  char16_t text[5] = u"a";
  EXPECT_EQ(ShowEditBox(nullptr, 1, 2, text, 4), EFI_NOT_READY);
  EXPECT_EQ(std::u16string(text), u"a");
  EXPECT_FALSE(RunUserProfilePage(nullptr));
}

TEST(DialogLayout, ALongListScrollsAndLeavesTheButtonsFreeOnAnyScreen) {
  for (const sandbox::Resolution mode : {sandbox::Resolution{1024, 600}, {1920, 1080}}) {
    SetupRig rig(mode);
    rig.OpenSetup();
    std::vector<std::u16string> rows(30, std::u16string(60, u'W'));  // two lines each
    rows.back() = u"Last";
    std::optional<uint16_t> choice;
    rig.machine.Start([&] { choice = RunSelectPopup(u"Title", u"Help", rows); });
    rig.Press(END);
    rig.Screenshot("long_list_" + std::to_string(mode.width));
    EXPECT_LT(rig.Find(u"Last")->GetScreenRect().bottom, rig.Find(u"Ok")->GetScreenRect().top);
    rig.Click(u"Last");
    // The list has 30 rows, so the last one is index 29.
    EXPECT_EQ(choice, 29);
  }
}

}  // namespace
