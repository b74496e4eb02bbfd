// The checks that the random user makes after every event: quiet on a sound screen, and each one speaks up when its
// rule is broken.
#include "faults/setup_invariants.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"
#include "gui/core/application.h"
#include "gui/text/label.h"
#include "pages/setup_rig.h"

namespace {

// Opens setup on the simulated machine, breaks one rule per test and looks for a telling part of
// the finding's text, while a sound screen must give no findings at all. The checker remembers the
// focus and the cached values from one call to the next, so the order of calls matters: SetUp
// notes the starting values before a test changes anything, and Findings lets the screen settle
// before it checks.
class Invariants : public testing::Test, protected SetupRig {
 protected:
  void SetUp() override {
    OpenSetup();
    invariants.NoteStartingValues();
  }

  std::vector<std::string> Findings() {
    Settle();
    return invariants.Check(machine.Screen().Pixels());
  }

  static bool Mentions(const std::vector<std::string>& findings, std::string_view part) {
    return std::ranges::any_of(findings, [&](const std::string& line) { return line.find(part) != line.npos; });
  }

  SetupInvariants invariants;
};

TEST_F(Invariants, FindNothingOnASoundScreen) {
  EXPECT_EQ(Findings(), std::vector<std::string>{});
  OpenTab(u"Tuning");
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(Invariants, SeeABlankScreen) {
  // A screen is blank when all its pixels share one colour, which need not be black.
  const std::vector<uint32_t> blank(1024 * 768, 0x202020);
  EXPECT_TRUE(Mentions(invariants.Check(blank), "blank"));
}

TEST_F(Invariants, SeeAFocusMovedWhereItCannotBeSeen) {
  EXPECT_EQ(Findings(), std::vector<std::string>{});
  CElement* next = GetApplication().GetFocusItem(FOCUS_NEXT_ENABLED);
  ASSERT_NE(next, nullptr);
  // A hidden element has an empty seen rectangle, and one that had no focus before counts as a
  // move; the finding needs both.
  next->SetVisible(false);
  GetApplication().SetFocusAll(next);
  EXPECT_TRUE(Mentions(Findings(), "focus moved"));
}

TEST_F(Invariants, SeeNoFocusAfterTabWhereSomethingCouldTakeIt) {
  CApplication& application = GetApplication();
  application.ClearFocusAll(application.GetFocusItem(FOCUS_CURRENT));
  EXPECT_EQ(Findings(), std::vector<std::string>{}) << "a confirmation may open with no button focused";
  // The same screen passed just above. Only after a Tab does a missing focus count, and only if
  // the first enabled element can be seen.
  EXPECT_TRUE(Mentions(invariants.Check(machine.Screen().Pixels(), true), "nothing has the focus"));
}

TEST_F(Invariants, SeeATextDrawnOutsideItsElement) {
  CElement* title = Find(u"Tuning");
  ASSERT_NE(title, nullptr);
  auto* label = ControlOf<CLabel>(title);
  // On a single line the long word cannot wrap, so its width must run past the parent's box.
  label->SetMultiLine(false);
  label->SetText(u"Averyveryverylongwordthatcannotpossiblyfitinsidethetitleofatab");
  EXPECT_TRUE(Mentions(Findings(), "drawn outside its element"));
}

TEST_F(Invariants, SeeAValueOutsideItsRange) {
  OpenTab(u"Tuning");
  const QuestionRecord* numeric = nullptr;
  ForEachLiveQuestion([&](const QuestionRecord& question) {
    // A maximum below 0xFF keeps maximum + 1 within one byte: 254 gives 255, whereas 255 would
    // give 256, which a one-byte question would hold as 0.
    if (!numeric && question.controlType == CONTROL_TYPE_NUMERIC && IsStoredInVariable(question) &&
        GetQuestionMaximum(question.opcode) < 0xFF) {
      numeric = &question;
    }
  });
  ASSERT_NE(numeric, nullptr);
  const uint64_t beyond = GetQuestionMaximum(numeric->opcode) + 1;
  // The check skips variables whose cached bytes are the same as last time, so the bad value has
  // to reach the cache.
  ASSERT_EQ(WriteVariablePartNoHook(numeric->variableIndex, GetQuestionVarOffset(*numeric),
                                    GetControlValueWidth(*numeric), &beyond),
            EFI_SUCCESS);
  EXPECT_TRUE(Mentions(Findings(), "outside its range"));
}

}  // namespace
