// The popup classes as the controls of a form use them: built from a question rather than from texts.
#include "post/dialogs/text_memo.h"
#include "post/dialogs/text_popup_edit.h"
#include "post/dialogs/text_popup_list.h"
#include "post/text_fixture.h"

namespace {

using namespace sandbox::key;

class QuestionPopups : public TextScreenTest {
 protected:
  QuestionRecord Question(sandbox::Bytes opcodes, const std::vector<std::u16string>& strings) {
    ifr_ = std::move(opcodes);
    ifr_.resize(ifr_.size() + IFR_TERMINATOR_SIZE);
    return {.hiiHandle = AddStrings(strings),
            .flags = QUESTION_FLAG_VISIBLE,
            .opcode = reinterpret_cast<const IfrOp*>(ifr_.data())};
  }

  void Send(TextObject& object, std::initializer_list<sandbox::Key> keys) {
    for (const sandbox::Key key : keys) {
      ActionRecord action{ActionKind::Key, {key.scanCode, key.character}};
      object.ProcessAction(action);
    }
    object.Draw();
    FlushTextScreen();
  }

 private:
  sandbox::Bytes ifr_;
};

TEST_F(QuestionPopups, PasswordEditEchoesStarsUndoesAndCommits) {
  std::u16string reported;
  {
    TextPopupEdit edit;
    EXPECT_EQ(edit.Initialize({}), EFI_UNSUPPORTED);
    ASSERT_EQ(edit.Initialize(
                  Question({EFI_IFR_PASSWORD_OP, 17, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0}, {u"Password"})),
              EFI_SUCCESS);
    edit.SetType(TextPopupEdit::Type::Password);
    edit.SetText(u"ab");
    edit.SetCallback([&](TextObject&, const CallbackRecord& record) {
      const auto* value = std::get_if<PasswordValueRecord>(&record);
      reported += value ? static_cast<const char16_t*>(value->value) : u"cancel ";
    });

    Send(edit, {BACKSPACE, u'x', u'y', ESC, u'é', u'c', u'd', u'e'});
    EXPECT_EQ(Picture(), "\n┌─Password─┐\n│****      │\n└──────────┘\n");
    EXPECT_EQ(edit.CursorColumn(), Find(u"****").column + 4u);
    Send(edit, {ENTER});

    ActionRecord clickOutside{.kind = ActionKind::Pointer, .pointer = {0, 0, TEXT_POINTER_CLICK}};
    edit.ProcessAction(clickOutside);
  }
  EXPECT_EQ(reported, u"cancel abcdcancel ");
  EXPECT_EQ(Picture(), "\n");
}

TEST_F(QuestionPopups, OptionListPagesAndReportsTheIndex) {
  sandbox::Bytes oneOf = {EFI_IFR_ONE_OF_OP, 17 | 0x80, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (uint8_t value = 0; value < 30; ++value) {
    oneOf.insert(oneOf.end(), {EFI_IFR_ONE_OF_OPTION_OP, 7, 2, 0, 0, 0, value});
  }
  oneOf.insert(oneOf.end(), {EFI_IFR_END_OP, 2});

  TextPopupList list;
  ASSERT_EQ(list.Initialize(Question(oneOf, {u"Speed", u"Fast"})), EFI_SUCCESS);
  std::vector<int> chosen;
  list.SetCallback(
      [&](TextObject&, const CallbackRecord& record) { chosen.push_back(std::get<ListChoiceRecord>(record).index); });
  Send(list, {PAGE_DOWN, ENTER, PAGE_DOWN, ENTER, DOWN, PAGE_UP, ENTER});
  EXPECT_EQ(chosen, (std::vector{18, 29, 0}));
  Find(u" Speed ");
}

TEST_F(QuestionPopups, MemoScrollsToItsLastLineAndNoFurther) {
  TextMemo memo;
  ASSERT_EQ(memo.Initialize(Question({EFI_IFR_SUBTITLE_OP, 7, 1, 0, 0, 0, 0}, {u"a1 b2 c3 d4 e5 f6 g7 h8"})),
            EFI_SUCCESS);
  memo.EnableScrolling();
  memo.SetDimensions(3, 5);
  Send(memo, {u'k'});
  EXPECT_EQ(Picture(), "\na1 ▲\nb2 █\nc3 █\nd4 ░\ne5 ▼\n");
  Send(memo, {u'm', u'm', u'm', u'm', u'm'});
  EXPECT_EQ(Picture(), "\nd4 ▲\ne5 ░\nf6 █\ng7 █\nh8 ▼\n");
}

}  // namespace
