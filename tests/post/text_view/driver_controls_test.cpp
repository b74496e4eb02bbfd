// The kinds of control that the board's forms do not have, on another driver's form.
#include <gtest/gtest.h>

#include "engine/fixtures/forms_rig.h"
#include "engine/forms/callbacks.h"
#include "post/text/text_screen.h"
#include "post/text_view/control_map.h"
#include "sandbox/keys.h"

namespace {

using namespace ifr;
using namespace sandbox::key;
using sandbox::Bytes;

// Feeds key actions straight to single controls, without the text view's loop, and reads the
// result from the variable cache or the screen. Each test adds a form, opens it and allocates the
// text buffers before it makes a control.
class DriverControls : public testing::Test, protected FormsRig {
 protected:
  // Each call makes a new control, so an edit reaches the next call only through the cache.
  static void Press(const QuestionRecord& question, std::initializer_list<sandbox::Key> keys) {
    const auto control = CreateTextControl(question);
    ASSERT_EQ(control->SetFocus(true), EFI_SUCCESS);
    for (const sandbox::Key key : keys) {
      ActionRecord action = {.kind = ActionKind::Key};
      action.key.scanCode = key.scanCode;
      action.key.character = key.character;
      EXPECT_EQ(control->ProcessAction(action), EFI_SUCCESS);
    }
  }
  static Bytes Cached(const QuestionRecord& question) {
    const ByteSpan value = CachedValue(question.variableIndex);
    return {value.begin(), value.end()};
  }
};

TEST_F(DriverControls, AnOrderedListIsRearrangedAndAResetButtonLoadsDefaults) {
  AddForms({Form(1, {OrderedList({1, 0}, 3, {Option(u16(1)), Option(u16(2)), Option(u16(3))}),
                     Numeric({2, 6}, 1, {Default(0, u8(7))}), Op(EFI_IFR_RESET_BUTTON_OP, u16(1), u16(1), u16(0))})},
           {3, 0, 1, 0, 2, 0, 0});
  ASSERT_EQ(Open(), EFI_SUCCESS);
  ASSERT_EQ(AllocTextScreenBuffers(), EFI_SUCCESS);
  const QuestionRecord& list = Find(1);
  // Escape gives up the move begun with '-', so the cache keeps 3, 1, 2.
  Press(list, {ENTER, u'-', ESC});
  EXPECT_EQ(Cached(list), (Bytes{3, 0, 1, 0, 2, 0, 0}));
  // Two moves down take 3, 1, 2 through 1, 3, 2 to 1, 2, 3; the extra '+' and '-' must not spoil
  // that.
  Press(list, {ENTER, u'+', u'-', u'-', u'-', ENTER});
  EXPECT_EQ(Cached(list), (Bytes{1, 0, 2, 0, 3, 0, 0}));
  // Questions count from 0, so 2 is the reset button. Its default goes to byte 6, just after the
  // list's three 16-bit values.
  Press(*GetPageQuestion(list.pageIndex, 2), {ENTER});
  EXPECT_EQ(Cached(list)[6], 7);
}

TEST_F(DriverControls, APromptOnlyLineShowsItsPromptAndTakesEnter) {
  AddForms({Form(1, {Text()})}, {0});
  ASSERT_EQ(Open(), EFI_SUCCESS);
  ASSERT_EQ(AllocTextScreenBuffers(), EFI_SUCCESS);
  // A copy, so that the changed control type does not reach the page's own record.
  QuestionRecord line = *GetPageQuestion(1, 0);
  line.controlType = CONTROL_TYPE_PROMPT;
  const auto control = CreateTextControl(line);
  control->SetPosition(2, 4);
  control->SetDimensions(30, 1);
  ASSERT_EQ(control->Draw(), EFI_SUCCESS);
  FlushTextScreen();
  EXPECT_EQ(machine.Text().Row(4).substr(2, 6), "Prompt");
  ASSERT_EQ(control->SetFocus(true), EFI_SUCCESS);
  ActionRecord enter = {.kind = ActionKind::Key};
  enter.key.character = u'\r';
  EXPECT_EQ(control->ProcessAction(enter), EFI_SUCCESS);
}

}  // namespace
