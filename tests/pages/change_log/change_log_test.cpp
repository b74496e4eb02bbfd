/*
 * Drives setup through simulated keys and clicks, then checks how edited settings are listed and
 * logged. The fixture opens the Tuning tab. Each test edits rows by their labels and compares
 * either the pending changes from CollectChangedSettings() or the saved blocks from
 * ReadStoredChangeLog(). Some tests write the log variable themselves, to see how foreign or cut
 * data is read and shown.
 */
#include "pages/change_log/change_log.h"

#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "pages/change_log/changed_settings.h"
#include "pages/menu/page_lookup.h"
#include "pages/setup_rig.h"
#include "platform/firmware.h"

namespace {

using namespace sandbox::key;
using Lines = std::vector<std::u16string>;

constexpr char16_t BCLK[] = u"BCLK Frequency (MHz)";
// A line reads as name, old value, new value. The tests compare it whole, so the format is checked
// along with the values.
constexpr char16_t BCLK_LINE[] = u"BCLK Frequency (MHz) [100]->[105]";
constexpr char16_t NO_CHANGES[] = u"You have not made any changes to the BIOS settings.";

class ChangeLogTest : public testing::Test, public SetupRig {
 protected:
  void SetUp() override {
    OpenSetup();
    OpenTab(u"Tuning");
  }

  // F10 opens the question and ENTER confirms it, which stops the machine. Setup is then opened
  // again, so what a test reads next has outlived the restart.
  void Save() {
    Press(F10);
    Press(ENTER);
    ASSERT_TRUE(machine.Stopped());
    OpenSetup();
  }
};

TEST_F(ChangeLogTest, ListsEachKindOfValueInPageOrder) {
  EnterNumber(u"CPU Core Ratio", u"40");
  // Putting the ratio back to 36 undoes the edit, so the expected list has no line for it.
  EnterNumber(u"CPU Core Ratio", u"36");
  Activate(u"Power Saving Mode");
  EnterNumber(BCLK, u"105");
  Choose(u"CPU Core Voltage", u"Offset");
  Focus(u"CPU Core Voltage Offset (mV)");
  // A single minus steps the offset from 0 to -1.
  Type(u"-");
  Activate(u"DRAM Timing Control");
  Choose(u"Command Rate", u"2T");
  OpenTab(u"Main");
  EnterNumber(u"Asset Tag", u"sixteen_letters!");

  // The order is that of the pages, not of the edits: Asset Tag was edited last but comes first,
  // and Command Rate stands before the voltage chosen ahead of it.
  EXPECT_EQ(CollectChangedSettings(),
            (Lines{u"Asset Tag []->[sixteen_letters!]", BCLK_LINE, u"Power Saving Mode [Disabled]->[Enabled]",
                   u"Command Rate [Auto]->[2T]", u"CPU Core Voltage [Auto]->[Offset]",
                   u"CPU Core Voltage Offset (mV) [0]->[-1]"}));
  Press(F10);
  Screenshot("save_change_list");
}

TEST_F(ChangeLogTest, ListsEachPlaceOfTheBootOrderThatChanged) {
  for (const auto bus : {sandbox::Bus::USB, sandbox::Bus::NVME, sandbox::Bus::SATA}) {
    machine.AddDrive(bus).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.AddProgram("system"));
  }
  // SetUp opened setup before the drives were there, so it is opened again to get them into the
  // boot order.
  OpenSetup();
  OpenTab(u"Boot");
  const std::u16string first = ValueOf(u"Boot Option #1"), second = ValueOf(u"Boot Option #2");
  // Choosing the first entry for the second place swaps the two, so both places are listed and the
  // third drive has no line.
  Choose(u"Boot Option #2", first);
  EXPECT_EQ(CollectChangedSettings(), (Lines{u"Boot Option #1 [" + first + u"]->[" + second + u"]",
                                             u"Boot Option #2 [" + second + u"]->[" + first + u"]"}));
}

TEST_F(ChangeLogTest, LeavesOutHiddenSettingsAndSurvivesARingOfPages) {
  Choose(u"CPU Core Voltage", u"Manual");
  EnterNumber(u"CPU Core Voltage Override (mV)", u"1300");
  // Back on Auto, the voltage itself is unchanged and its edited override is hidden, so neither
  // may be listed.
  Choose(u"CPU Core Voltage", u"Auto");
  EnterNumber(BCLK, u"105");
  // A link from the DRAM timings page back to the root closes a ring; a walk that did not remember
  // visited pages would never end.
  QuestionRecord link;
  link.controlType = CONTROL_TYPE_SUBMENU;
  link.targetPageIndex = FindPageByFormId(FORM_ROOT)->pageIndex;
  CurrentTables().AddQuestion(*FindPageByFormId(FORM_DRAM_TIMINGS), link);
  EXPECT_EQ(CollectChangedSettings(), Lines{BCLK_LINE});
}

TEST_F(ChangeLogTest, NeverSaysThatNothingChangedWhenASaveStoresAnEditItCannotList) {
  Choose(u"CPU Core Voltage", u"Manual");
  EnterNumber(u"CPU Core Voltage Override (mV)", u"1300");
  Choose(u"CPU Core Voltage", u"Auto");
  Press(F10);
  EXPECT_FALSE(Find(NO_CHANGES)) << "the hidden override is stored all the same";
  EXPECT_TRUE(Find(u"Changes that cannot be listed here will be saved."));
  Screenshot("save_unlisted_change");
}

TEST_F(ChangeLogTest, KeepsABlockForEachAskingThatHadChanges) {
  Press(F10);
  EXPECT_TRUE(Find(NO_CHANGES));
  Click(u"Cancel");
  EnterNumber(BCLK, u"105");
  const EFI_TIME time = {.Year = 2025, .Month = 3, .Day = 4, .Hour = 5, .Minute = 6, .Second = 7};
  // Setting the clock just before F10 gives the first block a known heading. ESC then declines the
  // save, yet the block is still in the log once Save() goes through.
  RuntimeServices()->SetTime(&time);
  Press(F10);
  Press(ESC);
  Save();

  const Lines log = ReadStoredChangeLog();
  ASSERT_EQ(log.size(), 4u);
  // The clock has run on by the second asking, so log[2], its heading, is compared with itself.
  // The size check above must come first, or the index could run past the end.
  EXPECT_EQ(log, (Lines{u"[2025/03/04 05:06:07]", BCLK_LINE, log[2], BCLK_LINE}));

  // A save without changes leaves the log of the last one that had any.
  Save();
  Click(u"Last Modified");
  EXPECT_TRUE(Find(log[0]) && Find(BCLK_LINE));
  Screenshot("last_modified");
}

TEST_F(ChangeLogTest, AChangeThatWasTakenBackIsNotLoggedAsSaved) {
  EnterNumber(BCLK, u"105");
  Press(F10);
  Press(ESC);
  // The declined question had a change to show, but the value is 100 again when the save comes, so
  // nothing of it may reach the log.
  EnterNumber(BCLK, u"100");
  Save();
  EXPECT_EQ(ReadStoredChangeLog(), Lines{});
}

TEST_F(ChangeLogTest, ShowsWhatItCanOfAMissingOrCutLog) {
  Click(u"Last Modified");
  EXPECT_TRUE(Find(NO_CHANGES));
  Press(ESC);
  // In 16-bit units this is "a", its terminator, an empty string, an unterminated "b" and one odd
  // byte. The empty string and the odd byte are dropped, and "b" is kept.
  machine.Nvram().Set(u"BiosEventLog", BoardVariableGuid, {'a', 0, 0, 0, 0, 0, 'b', 0, 'c'});
  EXPECT_EQ(ReadStoredChangeLog(), (Lines{u"a", u"b"}));
}

// Whether a clipping box that holds `element`, short of what holds `other` too, reaches over `other`: the rest of what
// holds it, such as a list's scrolled content, is only seen through those.
bool ReachesOver(const CElement* element, const CElement* other) {
  // Starts at `other` itself and climbs its parents, so an element counts as holding itself.
  const auto holdsOther = [other](const CElement* holder) {
    for (const CElement* inside = other; inside; inside = inside->GetParent()) {
      if (inside == holder) return true;
    }
    return false;
  };
  for (; element && !holdsOther(element); element = element->GetParent()) {
    if (element->GetClipChildren() && element->GetScreenRect().Intersects(other->GetScreenRect())) return true;
  }
  return false;
}

TEST_F(ChangeLogTest, BoundsWhatTheSystemWroteIntoTheLog) {
  std::u16string words;
  for (int i = 0; i < 60; ++i) words += u"word ";
  // The terminators are built as one-character strings because a zero inside a literal would end
  // it when it is appended.
  std::u16string stored = u"[2025/03/04 05:06:07]" + std::u16string(1, 0) + std::u16string(16000, u'W') +
                          std::u16string(1, 0) + u"tab\tand \x1b[1;31;40mred" + std::u16string(1, 0);
  for (int i = 0; i < 2000; ++i) stored += words + std::u16string(1, 0);
  const ByteSpan bytes = BytesIn(stored);
  machine.Nvram().Set(u"BiosEventLog", BoardVariableGuid, {bytes.begin(), bytes.end()});

  const Lines log = ReadStoredChangeLog();
  EXPECT_EQ(log.size(), 256u);
  // A line is cut to 160 characters, 157 and the three dots, and the log to 256 lines.
  EXPECT_EQ(log[1], std::u16string(157, u'W') + u"...");
  EXPECT_EQ(log[2], u"tab and red");
  EXPECT_TRUE(log[3].starts_with(words.substr(0, 150)));
  EXPECT_TRUE(log[3].ends_with(u"..."));

  Click(u"Last Modified");
  const CElement* cancel = Find(u"Cancel");
  ASSERT_TRUE(cancel && Find(log[0]));
  EXPECT_FALSE(ReachesOver(Find(log[0]), cancel)) << "the list runs over the button";
  EXPECT_LE(cancel->GetScreenRect().bottom, 768);
  Screenshot("last_modified_foreign");
}

}  // namespace
