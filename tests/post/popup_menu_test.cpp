#include "post/dialogs/post_dialogs.h"
#include "post/text_fixture.h"

namespace {

using namespace sandbox::key;

enum : uint16_t { SEPARATOR, TITLE, HELP, DISK, NETWORK, SHELL, SECRET };

class PopupMenu : public TextScreenTest {
 protected:
  void Open(uint16_t first = 0) {
    if (!strings) strings = AddStrings({u"Boot", u"Pick one", u"Disk", u"Network", u"Shell", u"Secret"});
    selection = first;
    status = EFI_NOT_READY;
    machine.Start([this] { status = ShowTextPopupMenu(strings, TITLE, HELP, items.data(), items.size(), &selection); });
  }

  std::vector<PopupMenuItem> items = {
      {.stringId = SECRET, .hotKey = {F3.scanCode}, .type = POPUP_ITEM_HIDDEN},
      {.stringId = NETWORK, .type = POPUP_ITEM_DISABLED},
      {.stringId = DISK},
      {.stringId = SEPARATOR},
      {.stringId = SHELL, .hotKey = {0, u's'}},
      {.stringId = SECRET, .hotKey = {F4.scanCode}, .type = POPUP_ITEM_HIDDEN_CANCEL},
  };
  EFI_HII_HANDLE strings = nullptr;
  uint16_t selection = 0;
  EFI_STATUS status = EFI_NOT_READY;
};

TEST_F(PopupMenu, ArrowsSkipWhatCannotBeChosenAndWrap) {
  Open();
  EXPECT_EQ(Picture(), R"(
┌──────────────┐
│     Boot     │
├──────────────┤
│ Network      │
│ Disk         │
├──────────────┤
│ Shell        │
├──────────────┤
│   Pick one   │
└──────────────┘
)");
  EXPECT_EQ(AttributeOf(u"Network"), 0x17);
  for (const auto& [key, current] : {std::pair{DOWN, u"Shell"}, {DOWN, u"Disk"}, {UP, u"Shell"}}) {
    machine.Press(key);
    EXPECT_EQ(AttributeOf(current), HIGHLIGHT_ATTRIBUTE);
  }
  machine.Press(ENTER);
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(selection, 4);
  EXPECT_EQ(Picture(), "\n");
}

TEST_F(PopupMenu, HotKeysChooseOrCancel) {
  const std::tuple<sandbox::Key, EFI_STATUS, int> cases[] = {
      {u's', EFI_SUCCESS, 4}, {F3, EFI_SUCCESS, 0}, {F4, EFI_ABORTED, 2}, {ESC, EFI_ABORTED, 2}};
  for (const auto& [key, expectedStatus, expectedSelection] : cases) {
    Open();
    machine.Press(key);
    EXPECT_EQ(status, expectedStatus);
    EXPECT_EQ(selection, expectedSelection);
  }
}

TEST_F(PopupMenu, ACallbackKeepsTheMenuOpenAndMayChangeIt) {
  items[2].context = items.data();
  items[2].callback = [](void* context, void*, uint16_t*) EFIAPI {
    auto* all = static_cast<PopupMenuItem*>(context);
    all[1].type = POPUP_ITEM_NORMAL;
    all[2].type = POPUP_ITEM_DISABLED;
    all[3].type = all[4].type = POPUP_ITEM_HIDDEN;
  };
  Open();
  machine.Press(ENTER);
  EXPECT_EQ(Picture(), R"(
┌──────────────┐
│     Boot     │
├──────────────┤
│ Network      │
│ Disk         │
├──────────────┤
│   Pick one   │
└──────────────┘
)");
  machine.Press(ENTER);
  EXPECT_EQ(selection, 1);
}

TEST_F(PopupMenu, ALongMenuScrollsToTheCurrentItem) {
  items.assign(300, {.stringId = DISK});
  items.back().stringId = SHELL;
  Open();
  EXPECT_FALSE(machine.Text().Contains("Shell"));
  machine.Press(UP);
  EXPECT_EQ(Find(u"Shell").row, Find(u"▼").row);
  EXPECT_EQ(Find(u"█").row, Find(u"▼").row - 1);
  machine.Press(UP);
  machine.Press(ENTER);
  EXPECT_EQ(selection, 298);
}

TEST_F(PopupMenu, NothingToChoose) {
  items = {{.stringId = DISK, .type = POPUP_ITEM_DISABLED}, {.stringId = SEPARATOR}};
  Open(9);
  machine.Press(DOWN);
  machine.Press(ENTER);
  machine.Press(ESC);
  EXPECT_EQ(status, EFI_ABORTED);

  items = {{.stringId = SECRET, .type = POPUP_ITEM_HIDDEN}};
  Open();
  EXPECT_EQ(status, EFI_UNSUPPORTED);
}

}  // namespace
