/*
 * Checks how the conditions around a question make it shown, greyed out or suppressed, and how its
 * own checks refuse a bad value. The tests build nested scopes, open them and ask for the state of
 * a question by id. Conditions read the value cache at the time of asking, so an edit changes the
 * next answer. Access bits in a question's flags can override the outcome. Evaluating a question
 * may also fill its cached value, as for one on a form map.
 */
#include "engine/forms/conditions.h"

#include <gtest/gtest.h>

#include "engine/expressions/expression.h"
#include "engine/fixtures/forms_rig.h"
#include "engine/forms/question_options.h"
#include "engine/security/password.h"
#include "platform/uefi/post_services.h"

namespace {

using namespace ifr;
using sandbox::Bytes;

class ConditionsTest : public testing::Test, protected FormsRig {};

TEST_F(ConditionsTest, OnlyTheScopesAroundAQuestionCount) {
  // A false made of TRUE and NOT needs real evaluation. The broken one adds with a single operand,
  // fails, and then counts as not fulfilled.
  const List yes = {True()}, no = {True(), Op(EFI_IFR_NOT_OP)}, broken = {True(), Op(EFI_IFR_ADD_OP)};
  u16 id = 0;
  // Takes the next id at each use. Braced lists are evaluated from left to right, so case n holds
  // question n as long as it calls this once.
  const auto q = [&] { return Action({++id}); };
  // Suppression wins over greying in either nesting. A scope that closed before the question, a
  // check inside another question and a rule must not touch it.
  const struct {
    const char* name;
    Ifr ifr;
    ConditionState state;
  } cases[] = {
      {"none", q(), COND_NONE},
      {"disabled", DisableIf(yes, {q()}), COND_SUPPRESS},
      {"grey in suppressed", SuppressIf(yes, {GrayOutIf(yes, {q()})}), COND_SUPPRESS},
      {"suppressed in grey", GrayOutIf(yes, {SuppressIf(yes, {q()})}), COND_SUPPRESS},
      {"grey in shown", SuppressIf(no, {GrayOutIf(yes, {q()})}), COND_GRAYOUT},
      {"shown in grey", GrayOutIf(yes, {SuppressIf(no, {q()})}), COND_GRAYOUT},
      {"after a closed scope", GrayOutIf(no, {SuppressIf(yes, {Text()}), q()}), COND_NONE},
      {"after a check", GrayOutIf(yes, {Numeric({99, 0}, 1, {NoSubmitIf(1, yes)}), q()}), COND_GRAYOUT},
      {"in a subtitle", GrayOutIf(yes, {Subtitle({q()})}), COND_GRAYOUT},
      {"condition in a subtitle", GrayOutIf(no, {Subtitle({SuppressIf(yes, {q()})})}), COND_SUPPRESS},
      {"broken", SuppressIf(broken, {GrayOutIf(yes, {q()})}), COND_GRAYOUT},
      {"after a rule", Join({Rule(1, yes), q()}), COND_NONE},
  };
  List statements;
  for (const auto& each : cases) statements.push_back(each.ifr);
  // Conditions can also stand around whole forms: question 50 is grey through the scope outside
  // its form, after an inner scope around form 2 has closed.
  AddForms({Form(1, statements), GrayOutIf(yes, {SuppressIf(no, {Form(2, {})}), Form(3, {Action({50})})}),
            Form(4, {GrayOutIf({False()}, {SuppressIf(yes, {Text()}), Action({51})})})},
           {0});
  ASSERT_EQ(Open(), EFI_SUCCESS);

  // Reuses the counter, now to walk the questions in the order in which they were made.
  for (id = 1; const auto& each : cases) EXPECT_EQ(EvaluateControlCondition(Find(id++)), each.state) << each.name;
  EXPECT_EQ(EvaluateControlCondition(Find(50)), COND_GRAYOUT);
  const ConditionOutcome outcome = JudgeControlCondition(Find(51));
  EXPECT_EQ(outcome.state, COND_NONE);
  // The TRUE before question 51 stands in a scope already closed, so it must not be reported.
  EXPECT_FALSE(outcome.constantTrueSeen);
}

// The setup tree leaves out for good a question that a TRUE opcode hides, wherever in its conditions that stands.
TEST_F(ConditionsTest, TellsWhetherATrueOpcodeTookPart) {
  AddForms({Form(1, {Numeric({1, 0}), SuppressIf({True()}, {Action({2})}), SuppressIf({EqIdVal(1, 0)}, {Action({3})}),
                     GrayOutIf({True()}, {SuppressIf({False()}, {Action({4})})}), Action({5})})},
           {0, 0});
  ASSERT_EQ(Open(), EFI_SUCCESS);
  const auto outcome = [](uint16_t id) {
    const ConditionOutcome judged = JudgeControlCondition(Find(id));
    return std::pair(judged.state, judged.constantTrueSeen);
  };
  EXPECT_EQ(outcome(2), std::pair(COND_SUPPRESS, true));
  // The comparison holds because question 1 is 0; an edit could show the question again.
  EXPECT_EQ(outcome(3), std::pair(COND_SUPPRESS, false)) << "hidden by a value, which may change";
  EXPECT_EQ(outcome(4), std::pair(COND_GRAYOUT, true)) << "the TRUE of an enclosing scope";
  EXPECT_EQ(outcome(5), std::pair(COND_NONE, false));
}

TEST_F(ConditionsTest, ClonesAndOptionsFollowTheCache) {
  AddForms(
      {Form(1, {Numeric({1, 0}),
                GrayOutIf(
                    {False()},
                    {SuppressIf({EqIdVal(1, 2)},
                                {OneOf({2, 1}, 1, {Option(u8(1)), SuppressIf({EqIdVal(1, 2)}, {Option(u8(2))})})})})})},
      {0, 0});
  ASSERT_EQ(Open(), EFI_SUCCESS);
  QuestionRecord clone = Find(2);
  // The copy takes the enclosing scopes with it, so the clone can be judged apart from the
  // original.
  ASSERT_FALSE(CloneControlIfr(0, clone).empty());
  EXPECT_EQ(EvaluateControlCondition(clone), COND_NONE);
  EXPECT_EQ(GetQuestionOptions(Find(2)).options.size(), 2u);
  Edit(1, 2);
  // Moving question 1 to 2 fulfils the inner condition, so the clone must read the current cache,
  // not values from the time of copying.
  EXPECT_EQ(EvaluateControlCondition(clone), COND_SUPPRESS);
  // The same edit hides the second option, which has a condition of its own.
  EXPECT_EQ(GetQuestionOptions(Find(2)).options.size(), 1u);
}

TEST_F(ConditionsTest, AccessBitsReplaceTheState) {
  AddForms({Form(1, {SuppressIf({True()}, {Action({1})})})}, {0});
  ASSERT_EQ(Open(), EFI_SUCCESS);
  const auto state = [](uint32_t bits, Access level) {
    // Overwrites the flags with nothing but the access bits. For a restricted user 3 hides, 2
    // greys and 1 shows the question.
    Find(1).flags = bits << QUESTION_ACCESS_SHIFT;
    Security().accessLevel = level;
    return EvaluateControlCondition(Find(1));
  };
  EXPECT_EQ(state(3, ACCESS_RESTRICTED), COND_SUPPRESS);
  EXPECT_EQ(state(2, ACCESS_RESTRICTED), COND_GRAYOUT);
  EXPECT_EQ(state(1, ACCESS_RESTRICTED), COND_NONE);
  // Full access shows it too, although the TRUE around it would suppress it.
  EXPECT_EQ(state(3, ACCESS_FULL), COND_NONE);
}

TEST_F(ConditionsTest, AMapQuestionReadsThroughItsExpression) {
  const Ifr get = Op(EFI_IFR_GET_OP, u16(1), u16(1), u8(EFI_IFR_TYPE_NUM_SIZE_8));
  // Reads the byte at offset 1, which is 21, and doubles it to 42.
  const Ifr read = Join({Op(EFI_IFR_READ_OP), Expression({get, Number(2), Op(EFI_IFR_MULTIPLY_OP)})});
  AddForms({StandardFormMap(1, {Numeric({1, 0}, 1, {read})}), Form(2, {Numeric({2, 2}, 1, {read})})}, {0, 21, 0});
  ASSERT_EQ(Open(), EFI_SUCCESS);
  // Judging the condition also runs the read expression and puts 42 into the cache. The same
  // expression on an ordinary form is ignored, so question 2 keeps 0.
  EvaluateControlCondition(Find(1));
  EvaluateControlCondition(Find(2));
  EXPECT_EQ(ValueOf(1), 42u);
  EXPECT_EQ(ValueOf(2), 0u);
}

// A protocol member is a plain function pointer and can capture nothing, so the recorder needs a
// variable outside the test.
std::vector<std::u16string> shownMessages;
EFI_STATUS EFIAPI RecordMessage(const char16_t*, const char16_t* message, uint8_t, uint8_t*) {
  shownMessages.push_back(message);
  return EFI_SUCCESS;
}

TEST_F(ConditionsTest, ChecksJudgeTheirOwnQuestion) {
  // THIS must mean the question that carries the check. Question 1 holds 99, so judging it instead
  // would raise the message at once; 10 is not greater than 10.
  const Ifr tooHigh = InconsistentIf(2, {This(), Number(10), Op(EFI_IFR_GREATER_THAN_OP)});
  const Ifr tooShort = NoSubmitIf(3, {This(), Op(EFI_IFR_LENGTH_OP), Number(2), Op(EFI_IFR_LESS_THAN_OP)});
  AddForms({Form(1, {Numeric({1, 0}), Numeric({2, 1}, 1, {tooHigh})}), Form(2, {String({3, 2}, 2, {tooShort})})},
           {99, 10, 0, 0, 0, 0}, std::vector<std::u16string>{u"English", u"Too high", u"Too short"});
  ASSERT_EQ(Open(), EFI_SUCCESS);
  PostServicesProtocol post = {.ShowMessageBox = RecordMessage};
  machine.Install(PostServicesProtocol::GUID, &post);

  // False means that no check objected. The still empty text raises no objection either.
  EXPECT_FALSE(CheckInconsistentIf(*GetPageByIndex(1)));
  EXPECT_FALSE(CheckNoSubmitIf());
  Edit(2, 11);
  Edit(3, Bytes{'a'});
  EXPECT_TRUE(CheckInconsistentIf(*GetPageByIndex(1)));
  // Inconsistency is checked page by page, so the bad value on page 1 does not count here.
  EXPECT_FALSE(CheckInconsistentIf(*GetPageByIndex(2)));
  // The submit check takes no page and finds the one-letter text on page 2.
  EXPECT_TRUE(CheckNoSubmitIf());
  EXPECT_EQ(shownMessages, (std::vector<std::u16string>{u"Too high", u"Too short"}));
  Edit(3, Bytes{'a', 0, 'b', 0});
  EXPECT_FALSE(CheckNoSubmitIf());
}

}  // namespace
