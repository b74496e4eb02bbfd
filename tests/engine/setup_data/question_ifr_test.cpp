#include "engine/setup_data/question_ifr.h"

#include "engine/forms/question_options.h"
#include "engine/settings_fixture.h"
#include "engine/setup_data/condition_ifr.h"

namespace settings {
namespace {

using QuestionIfr = SettingsTest;

Bytes EqIdVal(uint16_t question, uint16_t value) { return Op(EFI_IFR_EQ_ID_VAL_OP, Words({question, value})); }
Bytes SuppressIf(std::initializer_list<Bytes> children) { return Scope(Op(EFI_IFR_SUPPRESS_IF_OP), children); }

TEST_F(QuestionIfr, LimitsAndWidths) {
  const struct {
    uint8_t code;
    Bytes tail;
    uint64_t minimum, maximum, step, width;
  } cases[] = {
      {EFI_IFR_NUMERIC_OP, {0x10, 1, 200, 5}, 1, 200, 5, 1},
      {EFI_IFR_NUMERIC_OP, Join({{2}, Words({1, 0, 0, 1, 3, 0})}), 1, 0x10000, 3, 4},
      {EFI_IFR_NUMERIC_OP, Join({{3}, Words({7, 0, 0, 0, 0, 0, 0, 0x8000})}), 7, 1ull << 63, 0, 8},  // cut short
      {EFI_IFR_ONE_OF_OP, {1, 1, 0, 9, 0, 0, 0}, 0, 0, 0, 2},
      {EFI_IFR_PASSWORD_OP, Words({3, 20}), 3, 20, 0, 40},
      {EFI_IFR_STRING_OP, {2, 6, 0}, 2, 6, 0, 12},
      {EFI_IFR_DATE_OP, {0}, 0, 0, 0, 4},
      {EFI_IFR_TIME_OP, {0}, 0, 0, 0, 3},
      {EFI_IFR_ORDERED_LIST_OP, {4, 0}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const IfrOp* op = AddQuestion(1, 0, Question(c.code, 1, 0, c.tail)).opcode;
    EXPECT_EQ(std::tuple(GetQuestionMinimum(op), GetQuestionMaximum(op), GetNumericStep(op), GetQuestionWidth(op)),
              std::tuple(c.minimum, c.maximum, c.step, c.width));
    EXPECT_EQ(std::tuple(GetQuestionPromptId(op), GetQuestionHelpId(op)), std::tuple(2, 3));
  }
  const Bytes text = Op(EFI_IFR_TEXT_OP, Words({2, 3, 4}));
  const auto* op = reinterpret_cast<const IfrOp*>(text.data());
  EXPECT_EQ(std::tuple(GetQuestionPromptId(op), GetQuestionHelpId(op)), std::tuple(0, 3));
  EXPECT_EQ(GetQuestionHelpId(nullptr) + GetTitleStringId(nullptr) + GetQuestionWidth(nullptr), 0u);
}

TEST_F(QuestionIfr, NameValueQuestionsHaveNoOffset) {
  EXPECT_EQ(GetQuestionVarOffset(AddByteQuestion(1, 0, 9)), 9);
  EXPECT_EQ(GetQuestionVarOffset(AddByteQuestion(1, AddNicVarstore({0}, VARIABLE_FLAG_NAME_VALUE), 9)), 0);
}

TEST_F(QuestionIfr, ATagAtAnyDepthMakesACheckboxASwitch) {
  const auto typeWith = [&](const EFI_GUID& guid) {
    const Bytes tag = SuppressIf({Op(EFI_IFR_FALSE_OP), Op(EFI_IFR_GUID_OP, ToBytes(::BytesOf(guid)))});
    return GetCheckboxControlType(AddQuestion(1, 0, Scope(Question(EFI_IFR_CHECKBOX_OP, 1, 0), {tag})).opcode);
  };
  EXPECT_EQ(typeWith(Guid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6")), CONTROL_TYPE_SWITCH);
  EXPECT_EQ(typeWith(VENDOR), CONTROL_TYPE_CHECKBOX);
}

TEST_F(QuestionIfr, SuppressedOptionsAreLeftOutAndDoNotSetTheElementWidth) {
  const Bytes yes = Op(EFI_IFR_TRUE_OP), no = Op(EFI_IFR_FALSE_OP);
  const QuestionRecord& list = AddQuestion(
      1, 0,
      Scope(Question(EFI_IFR_ORDERED_LIST_OP, 1, 0, {3, 0}),
            {SuppressIf({yes, Option(10, 0, {1})}),
             SuppressIf({no, Option(11, 1, {2, 1}), SuppressIf({yes, Option(12, 1, {3, 0})}), Option(13, 1, {4, 0})}),
             Option(14, EFI_IFR_TYPE_BOOLEAN, {1, 0xFF})}));
  std::vector<std::pair<int, uint64_t>> options;
  for (const auto [text, value] : GetQuestionOptions(list).options) options.emplace_back(text, value);
  EXPECT_EQ(options, (decltype(options){{11, 0x102}, {13, 4}, {14, 1}}));
  EXPECT_EQ(GetQuestionStorageWidth(list), 6u);

  const QuestionOptions checkbox = GetQuestionOptions(AddByteQuestion(1, 0, 0));
  EXPECT_EQ(std::tuple(checkbox.hiiHandle, checkbox.options.at(0).textId, checkbox.options.at(1).textId),
            std::tuple(SetupHiiHandle, 6, 5));
}

TEST_F(QuestionIfr, ASpecialControlIsKnownByTheVariableThatAnEnclosingConditionTests) {
  BuildTimeSetupData().specialControls.push_back({.guid = EFI_GLOBAL_VARIABLE, .kind = SpecialKind::BootOption});
  const uint16_t plain = AddByteQuestion(1, 2, 0).questionId;
  const uint16_t special = AddByteQuestion(2, VARIABLE_BOOT_ORDER, 0).questionId;
  const Bytes action = Question(EFI_IFR_ACTION_OP, 1, 0);

  const QuestionRecord& nested =
      AddQuestion(1, 0, SuppressIf({EqIdVal(plain, 1), SuppressIf({EqIdVal(special, 11), action})}));
  EXPECT_EQ(GetConditionVarIndex(nested), 2u);
  EXPECT_EQ(FindConditionControlData(nested)->variableIndex, VARIABLE_BOOT_ORDER);
  EXPECT_EQ(GetConditionCompareValue(nested), 11);
  EXPECT_EQ(GetSuppressIfValue(nested.condition, nested.opcode), 11);
  EXPECT_EQ(GetOpcodeScopeLength(nested.condition), nested.ifr->bytes.size() - IFR_TERMINATOR_SIZE);

  const Bytes list = Op(EFI_IFR_EQ_ID_VAL_LIST_OP, Words({special, 2, 0xFFFF, 5}));
  EXPECT_EQ(GetConditionCompareValue(AddQuestion(1, 0, SuppressIf({list, action}))), LIST_COMPARE_VALUE);

  const Bytes closedBefore = SuppressIf({EqIdVal(plain, 1), SuppressIf({EqIdVal(special, 3)}), action});
  EXPECT_EQ(GetConditionCompareValue(AddQuestion(1, 0, closedBefore)), NO_COMPARE_VALUE);
}

TEST_F(QuestionIfr, ACloneKeepsTheConditionsAndOutlivesTheOriginal) {
  const Bytes oneOf = Scope(Question(EFI_IFR_ONE_OF_OP, 7, 0), {Option(2, 0, {1})});
  QuestionRecord copy = AddQuestion(1, 0, SuppressIf({EqIdVal(9, 4), oneOf}));
  const IfrOp* original = copy.opcode;
  machine.Pool().FailLargerThan(100);
  EXPECT_TRUE(CloneControlIfr(5, copy).empty());
  EXPECT_EQ(copy.opcode, original);
  machine.Pool().StopFailing();

  EXPECT_EQ(CloneControlIfr(5, copy).size(), 40u + 5 * 28);
  DropWorkingCopy();
  EXPECT_EQ(GetSuppressIfValue(copy.condition, copy.opcode), 4);
  EXPECT_TRUE(GetQuestionOptions(copy).options.empty());
}

}  // namespace
}  // namespace settings
