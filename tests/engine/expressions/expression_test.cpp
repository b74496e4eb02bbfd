/*
 * Runs a table of small IFR expressions through two evaluators, EvaluateExpression and
 * EvaluateMapExpression, and compares each result, put into words by Describe, with the text in
 * the table. SetUp builds the question values, rules and strings that the expressions read. The
 * cases share one value cache in table order, so what a set opcode writes stays for the cases
 * after it. Two further tests check how many bytes an evaluation consumes and that comparing
 * computed texts leaves the string package as it was.
 */
#include "engine/expressions/expression.h"

#include <gtest/gtest.h>

#include "engine/fixtures/forms_rig.h"
#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"

namespace {

using namespace ifr;

// String ids count from 1 and the language name takes the first, so the enum below starts at 2.
// Both orders must agree: the copy of "world" at index 11 is WORLD_AGAIN, id 12.
const std::vector<std::u16string> STRINGS = {u"English", u"Hello, World", u"world", u"0x1F", u"31",  u"true",
                                             u"TRUE",    u"a,b,,d",       u",",     u"azAZ", u"H*d", u"world"};
enum : u16 {
  HELLO = 2,
  WORLD,
  HEX,
  DECIMAL,
  LOWER_TRUE,
  UPPER_TRUE,
  // The empty piece between two commas counts as a token, so token 3 is "d".
  LIST,
  COMMA,
  // A character set is written as pairs of range ends: a to z, then A to Z. In "Hello, World" the
  // first non-letter is at index 5, and the next letter from there at 7.
  LETTERS,
  PATTERN,
  WORLD_AGAIN,
  // The first id past the list. Comparing it with itself gives true without reading a text, taking
  // its length is an error, and STRING_REF2 turns it into an empty text.
  MISSING
};

// THIS is OWN. FAR is on another page, and FOREIGN in another form set.
enum : u16 { OWN = 1, WIDE, FAR, FOREIGN, ABSENT };
// Rule ids are looked up apart from question ids, so RULE_SUM and OWN can both be 1.
enum : u8 { RULE_SUM = OWN, RULE_NESTED, RULE_LOOP, RULE_ABSENT };

#define OP(name) Op(EFI_IFR_##name##_OP)
Ifr N(u64 value) { return Number(value); }
Ifr S(u16 id) { return StringRef(id); }
// The width is fixed at two bytes, so offset 6 is the last that fits the 8-byte varstore; offset 7
// would reach one byte past it.
Ifr Access(u8 opCode, u16 varStore, u16 offset) { return Op(opCode, varStore, offset, u8(EFI_IFR_TYPE_NUM_SIZE_16)); }
// Pairs hold a value to match, then its result: THIS is 7, the pair 7 and 70 gives 70, and adding
// 1 makes 71.
Ifr Map(const List& pairs) { return Scope(OP(MAP), pairs); }

// The evaluators disagree on some inputs, so each has its own column. After a true condition, 20
// and 30, CONDITIONAL gives 30 in the full one and 20 in the map one. Two leftover numbers are an
// error in the full one, while the map one takes the last.
struct Case {
  const char* name;
  List ops;
  const char* full;           // null: not tried
  const char* map = nullptr;  // the same
};

// Sums wrap at 64 bits: all ones plus 3 is 2. Multipliers and divisors count by their low 32 bits,
// so 0x100000007 multiplies as 7 and 0x100000000 divides as zero. Shift counts wrap at 64:
// shifting 1 by 68 moves it by 4, to 16, and one step back gives 8. Order follows the sign of the
// wrapped difference, so all ones is less than 1.
const Case CASES[] = {
    {"constant", {Op(EFI_IFR_UINT16_OP, u16(513))}, "u16 513", "u16 513"},
    {"this", {This()}, "u64 7", "u64 7"},
    {"add", {N(~0ull), N(3), OP(ADD)}, "u64 2", "u64 2"},
    {"subtract", {N(10), N(3), OP(SUBTRACT)}, "u64 7", "u64 7"},
    {"multiply by the low half", {N(6), N(0x100000007), OP(MULTIPLY)}, "u64 42", "u64 42"},
    {"divide by the low half", {N(10), N(0x100000003), OP(DIVIDE)}, "u64 3", "u64 3"},
    {"modulo", {N(10), N(4), OP(MODULO)}, "u64 2", "u64 2"},
    {"zero divisor", {N(10), N(0x100000000), OP(DIVIDE)}, "EFI_INVALID_PARAMETER", "undefined"},
    {"zero modulus", {N(10), N(0), OP(MODULO)}, "EFI_INVALID_PARAMETER", "undefined"},
    {"shifts wrap", {N(1), N(68), OP(SHIFT_LEFT), N(1), OP(SHIFT_RIGHT)}, "u64 8", "u64 8"},
    {"bitwise", {N(12), N(10), OP(BITWISE_AND), N(1), OP(BITWISE_OR)}, "u64 9", "u64 9"},
    {"complement", {N(~5ull), OP(BITWISE_NOT)}, "u64 5", "u64 18446744073709551610"},
    {"less", {N(2), N(3), OP(LESS_THAN)}, "true", "u8 1"},
    {"less or equal", {N(3), N(3), OP(LESS_EQUAL)}, "true", "u8 1"},
    {"greater", {N(3), N(3), OP(GREATER_THAN)}, "false", "u8 0"},
    {"greater or equal", {N(2), N(3), OP(GREATER_EQUAL)}, "false", "u8 0"},
    {"not equal", {N(2), N(3), OP(NOT_EQUAL)}, "true", "u8 1"},
    {"wrapped difference", {N(~0ull), N(1), OP(LESS_THAN)}, "true", "u8 1"},
    {"opposite conditionals", {N(1), N(1), OP(EQUAL), N(20), N(30), OP(CONDITIONAL)}, "u64 30", "u64 20"},
    {"condition's type", {N(0), N(20), N(30), OP(CONDITIONAL)}, "EFI_INVALID_PARAMETER", "u64 30"},
    {"undefined", {OP(UNDEFINED)}, "other", "undefined"},
    {"underflow", {N(1), OP(ADD)}, "EFI_ACCESS_DENIED", "undefined"},
    {"two results", {N(1), N(2)}, "EFI_INVALID_PARAMETER", "u64 2"},
    {"logic", {True(), False(), OP(OR), False(), OP(NOT), OP(AND)}, "true", "undefined"},

    {"get", {Access(EFI_IFR_GET_OP, 1, 2)}, "EFI_ACCESS_DENIED", "u16 300"},
    {"get from no varstore", {Access(EFI_IFR_GET_OP, 9, 2)}, nullptr, "undefined"},
    {"set, then get", {N(77), Access(EFI_IFR_SET_OP, 1, 6), Access(EFI_IFR_GET_OP, 1, 6)}, nullptr, "u16 77"},
    {"set outside the varstore",
     {N(77), Access(EFI_IFR_SET_OP, 1, 7), Access(EFI_IFR_GET_OP, 1, 6)},
     nullptr,
     "u16 77"},
    {"map", {This(), Map({N(1), N(10), N(7), N(70), N(8), N(80)}), N(1), OP(ADD)}, nullptr, "u64 71"},
    {"map without a match", {This(), Map({N(1), N(10), N(2), N(20)})}, nullptr, "u64 2"},

    {"logic on numbers", {N(1), True(), OP(AND)}, "EFI_INVALID_PARAMETER"},
    {"version", {OP(VERSION)}, "u16 561"},
    {"dup", {OP(ONE), OP(DUP), OP(ADD), OP(ZERO), OP(ADD), OP(ONES), OP(ADD)}, "u64 1"},
    {"equals value", {EqIdVal(WIDE, 300)}, "true"},
    {"absent question", {EqIdVal(ABSENT, 0)}, "true"},
    {"equals question", {Op(EFI_IFR_EQ_ID_ID_OP, OWN, FAR)}, "false"},
    {"in list", {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, WIDE, u16(2), u16(5), u16(300))}, "true"},
    {"empty list", {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, WIDE, u16(0), u16(300))}, "false"},
    {"overlong list", {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, ABSENT, u16(999), u16(5))}, "false"},
    {"other page", {N(FAR), OP(QUESTION_REF2)}, "u64 9"},
    {"id too large", {N(0x10000 + FAR), OP(QUESTION_REF2)}, "EFI_NOT_FOUND"},
    {"other package unseen", {QuestionRef(FOREIGN)}, "u64 0"},
    {"other form set", {N(FOREIGN), Op(EFI_IFR_QUESTION_REF3_OP, u16(0), SECOND_GUID)}, "u64 44"},
    {"rule", {N(1), RuleRef(RULE_SUM), OP(ADD)}, "u64 17"},
    {"nested rule", {RuleRef(RULE_NESTED)}, "true"},
    {"endless rule", {RuleRef(RULE_LOOP)}, "EFI_ABORTED"},
    {"absent rule", {RuleRef(RULE_ABSENT)}, "other"},

    {"same id is not fetched", {S(MISSING), S(MISSING), OP(EQUAL)}, "true"},
    {"same text", {S(WORLD), S(WORLD_AGAIN), OP(EQUAL)}, "true"},
    {"text order", {S(HELLO), S(WORLD), OP(LESS_THAN)}, "true"},
    {"text and number", {S(WORLD), N(WORLD), OP(EQUAL)}, "EFI_INVALID_PARAMETER"},
    {"missing text", {S(MISSING), OP(LENGTH)}, "EFI_INVALID_PARAMETER"},
    {"missing becomes empty", {N(MISSING), OP(STRING_REF2), OP(LENGTH)}, "u64 0"},
    {"hex to number", {S(HEX), OP(TO_UINT)}, "u64 31"},
    {"decimal to number", {S(DECIMAL), OP(TO_UINT)}, "u64 0"},
    {"to boolean", {S(LOWER_TRUE), OP(TO_BOOLEAN)}, "true"},
    {"to boolean minds case", {S(UPPER_TRUE), OP(TO_BOOLEAN)}, "other"},
    {"to hex", {N(255), Op(EFI_IFR_TO_STRING_OP, u8(3))}, "'FF'"},
    {"boolean to text", {False(), Op(EFI_IFR_TO_STRING_OP, u8(0))}, "'False'"},
    {"catenate", {S(WORLD), S(COMMA), OP(CATENATE), OP(TO_UPPER)}, "'WORLD,'"},
    {"catenate a number", {S(WORLD), N(1), OP(CATENATE)}, "EFI_UNSUPPORTED"},
    {"match", {S(PATTERN), S(HELLO), OP(MATCH)}, "true"},
    {"find", {S(HELLO), S(WORLD), N(2), Op(EFI_IFR_FIND_OP, u8(1))}, "u64 7"},
    {"find minds case", {S(HELLO), S(WORLD), N(0), Op(EFI_IFR_FIND_OP, u8(0))}, "u64 18446744073709551615"},
    {"mid", {S(HELLO), N(7), N(3), OP(MID)}, "'Wor'"},
    {"mid past the end", {S(HELLO), N(99), N(~0ull), OP(MID)}, "''"},
    {"token", {S(LIST), S(COMMA), N(3), OP(TOKEN)}, "'d'"},
    {"token past the last", {S(LIST), S(COMMA), N(~0ull), OP(TOKEN)}, "''"},
    {"span of letters", {S(HELLO), S(LETTERS), N(0), Op(EFI_IFR_SPAN_OP, u8(1))}, "u64 5"},
    {"span to a letter", {S(HELLO), S(LETTERS), N(5), Op(EFI_IFR_SPAN_OP, u8(0))}, "u64 7"},
    {"text that doubles", {S(HELLO), Join(List(40, Join({OP(DUP), OP(CATENATE)})))}, "EFI_OUT_OF_RESOURCES"},
};

class ExpressionTest : public testing::Test, protected FormsRig {
 protected:
  void SetUp() override {
    // The stored bytes give OWN 7, FAR 9 and WIDE 0x012C, which is 300. RULE_SUM is therefore 16,
    // the number RULE_NESTED compares it with. RULE_LOOP refers to itself, so its evaluation has
    // to be cut off.
    AddForms({Form(1, {Rule(RULE_SUM, {QuestionRef(OWN), QuestionRef(FAR), OP(ADD)}),
                       Rule(RULE_NESTED, {RuleRef(RULE_SUM), N(16), OP(EQUAL)}), Rule(RULE_LOOP, {RuleRef(RULE_LOOP)}),
                       Numeric({OWN, 0}), Numeric({WIDE, 2}, 2)}),
              Form(2, {Numeric({FAR, 1})})},
             {7, 9, 0x2C, 0x01, 0, 0, 0, 0}, STRINGS);
    // A plain reference to FOREIGN reads 0 from the first driver's forms; the opcode must name
    // SECOND_GUID to reach this 44.
    AddDriver(SECOND_GUID, StoredFormSet({Form(1, {Numeric({FOREIGN, 0})})}, 1, SECOND_GUID)).store = {44};
    ASSERT_EQ(Open(), EFI_SUCCESS);
  }

  // Two zero bytes close the buffer. They also sharpen the overlong list case: the absent question
  // reads as 0, and a search past the opcode's end could meet this zero and answer true.
  static Ifr Terminated(const Ifr& ifr) { return Pack(ifr, u16(0)); }
  // Points into the argument's buffer, so the result may be used only while that buffer lives.
  static const IfrOp* First(const Ifr& ifr) { return reinterpret_cast<const IfrOp*>(ifr.data()); }

  std::string Describe(const EFI_HII_VALUE& value) {
    // Takes all eight bytes, so stale upper bytes behind a narrow result would show up as a wrong
    // number.
    const uint64_t number = value.Value.u64;
    switch (value.Type) {
      case EFI_IFR_TYPE_BOOLEAN: return number ? "true" : "false";
      case EFI_IFR_TYPE_OTHER: return "other";
      case EFI_IFR_TYPE_UNDEFINED: return "undefined";
      case EFI_IFR_TYPE_STRING: {
        const std::u16string text = FindHiiString(drivers[0].handle, number).value();
        return "'" + std::string(text.begin(), text.end()) + "'";
      }
      // Numeric types 0 to 3 stand for 8 to 64 bits: type 1 gives 8 << 1, hence "u16".
      default: return "u" + std::to_string(8 << value.Type) + " " + std::to_string(number);
    }
  }
};

TEST_F(ExpressionTest, BothEvaluators) {
  for (const Case& each : CASES) {
    SCOPED_TRACE(each.name);
    if (each.full) {
      const Ifr ifr = Terminated(Value(each.ops));
      const ExpressionResult result = EvaluateExpression(Find(OWN), First(ifr));
      EXPECT_EQ(IsError(result.status) ? StatusToName(result.status) : Describe(result.value), each.full);
    }
    if (each.map) {
      const Ifr ifr = Terminated(Expression(each.ops));
      EXPECT_EQ(Describe(EvaluateMapExpression(First(ifr), Find(OWN))), each.map);
    }
  }
  // The write at offset 7 must be dropped rather than make the cache grow.
  EXPECT_EQ(CachedValue(Find(OWN).variableIndex).size(), 8u);
}

TEST_F(ExpressionTest, EndsAtTheFirstOpcodeThatIsNoExpression) {
  const auto evaluate = [](const Ifr& ifr) { return EvaluateExpression(Find(OWN), First(Terminated(ifr))); };
  const ExpressionResult constantFalse = evaluate(SuppressIf({False()}, {Text()}));
  // Two bytes for the condition opcode and two for FALSE; the Text after them is not counted.
  EXPECT_EQ(constantFalse.consumed, 4u);
  EXPECT_FALSE(constantFalse.constantTrueSeen);
  const ExpressionResult notTrue = evaluate(SuppressIf({True(), OP(NOT)}, {Text()}));
  EXPECT_EQ(notTrue.consumed, 8u);
  // The flag tells that a TRUE opcode was met, even though NOT made the result false.
  EXPECT_TRUE(notTrue.constantTrueSeen);
  // A condition with no operand leaves nothing to take as a result, the same error as an
  // underflow.
  EXPECT_EQ(evaluate(SuppressIf({}, {Text()})).status, EFI_ACCESS_DENIED);

  const ExpressionResult statement = evaluate(Text());
  EXPECT_EQ(statement.status, EFI_SUCCESS);
  // Starting at a statement is no error: nothing is consumed and the value has no usable type.
  EXPECT_EQ(statement.consumed, 0u);
  EXPECT_EQ(Describe(statement.value), "other");
}

TEST_F(ExpressionTest, ComparingComputedTextsAddsNoStringToThePackage) {
  // The two conversions give back "world" as a computed text, so it must be compared by its
  // characters with the stored one.
  const Ifr ifr = Terminated(Value({S(WORLD), OP(TO_UPPER), OP(TO_LOWER), S(WORLD), OP(EQUAL)}));
  EXPECT_EQ(Describe(EvaluateExpression(Find(OWN), First(ifr)).value), "true");
  // A string added for the comparison would take the first free id, which is MISSING.
  EXPECT_FALSE(FindHiiString(drivers[0].handle, MISSING));
}

}  // namespace
