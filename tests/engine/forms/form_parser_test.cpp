/*
 * Checks how form packages become the engine's tables of pages, questions, variables and defaults.
 * A test publishes packages through fake drivers, runs Open or ParseHiiDatabase, and reads the
 * records back by question id or page position. The cases cover links between pages, malformed
 * packages, questions that have no storage, running out of memory and repeated parsing. A second
 * fixture fills in tables made at build time and checks when their records are kept and when the
 * live package is parsed instead.
 */
#include "engine/forms/form_parser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/browser/form_browser.h"
#include "engine/fixtures/forms_rig.h"
#include "engine/forms/conditions.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/form_strings.h"
#include "engine/forms/question_defaults.h"
#include "engine/forms/send_form_request.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/security/password.h"
#include "engine/setup_cleanup.h"

namespace {

using namespace ifr;
using sandbox::Bytes;

class FormParserTest : public testing::Test, protected FormsRig {
 protected:
  static std::vector<int> Parents() {
    std::vector<int> parents;
    // Page 0 is left out, so entry 0 of the result belongs to page 1.
    for (size_t i = 1; i < GetPageCount(); ++i) parents.push_back(GetPageByIndex(i)->parentIndex);
    return parents;
  }
  static int DynamicPageCount() { return CachedValue(VARIABLE_DYNAMIC_PAGE_COUNT)[0]; }
};

TEST_F(FormParserTest, MakesARecordOfEachStatement) {
  AddForms({Form(1, {Subtitle({Text()}), OneOf({1, 0, EFI_IFR_FLAG_RESET_REQUIRED}, 2, {Option(u16(1))}),
                     Numeric({2, 2}, 1,
                             {Op(EFI_IFR_REFRESH_OP, u8(100)), NoSubmitIf(1, {False()}), InconsistentIf(1, {False()})}),
                     Date({3}, EFI_IFR_STORAGE_TIME), SuppressIf({EqIdVal(1, 11)}, {Action({4})}), Action({5}),
                     Op(EFI_IFR_MODAL_TAG_OP), Op(EFI_IFR_LOCKED_OP), Checkbox({6, 3})})},
           Bytes(4));
  ASSERT_EQ(Open(), EFI_SUCCESS);

  std::vector<int> types;
  for (const QuestionRecord* question : GetPageByIndex(1)->questions) types.push_back(question->controlType);
  // The modal and locked tags make records too, of type 0, so a position on a page counts more
  // than the visible statements.
  EXPECT_EQ(types, (std::vector{8, 3, 6, 11, 22, 9, 4, 27, 27, 0, 0, 10}));
  EXPECT_EQ(GetPageByIndex(1)->flags, PAGE_FLAG_HIDDEN | PAGE_FLAG_DYNAMIC | PAGE_FLAG_MODAL);
  // The page takes the form set's title rather than that of its form.
  EXPECT_EQ(GetPageByIndex(1)->titleId, FORM_SET_TITLE);
  EXPECT_EQ(Find(1).flags, 0x09u);
  // The interval of 100 reads back as 255. Without a refresh opcode, the question kept in the
  // clock gets 5, one whose condition reads a value gets 1, and one with neither gets 0.
  EXPECT_EQ(Find(2).RefreshInterval(), 255);
  EXPECT_EQ(Find(2).skippedOpcodes, 2);
  EXPECT_EQ(Find(3).RefreshInterval(), 5);
  EXPECT_EQ(Find(4).RefreshInterval(), 1);
  EXPECT_EQ(Find(5).RefreshInterval(), 0);
  EXPECT_EQ(Find(6).flags, 0x11u);
  EXPECT_EQ(DynamicPageCount(), 1);
}

// A rule's expression is its own record's condition, and no condition of the statements after it.
TEST_F(FormParserTest, ARuleConditionsNothingAfterIt) {
  AddForms({Form(1, {Rule(9, {True()}), Numeric({1, 0}), SuppressIf({True()}, {Rule(8, {False()})}), Numeric({2, 1})})},
           Bytes(2));
  ASSERT_EQ(Open(), EFI_SUCCESS);
  // A rule is found by its place on the page, since its id is not a question id.
  const QuestionRecord* rule = GetPageQuestion(1, 0);
  ASSERT_EQ(rule->controlType, CONTROL_TYPE_RULE);
  EXPECT_EQ(rule->condition->OpCode, EFI_IFR_TRUE_OP);
  // Question 1 follows an open rule expression and question 2 a closed scope that held a rule;
  // neither may inherit anything.
  for (const u16 id : {1, 2}) {
    EXPECT_EQ(Find(id).condition, nullptr) << id;
    EXPECT_EQ(EvaluateControlCondition(Find(id)), COND_NONE) << id;
  }
}

TEST_F(FormParserTest, DefaultsFitTheirQuestion) {
  // Each default is cut or padded to the width of its question. The 8-byte number leaves its low
  // byte 8, the 100-byte buffer one byte, and the text its first three letters. An option of 0x106
  // is stored as 6, 1. An ordered list takes its options in the order they are declared.
  const struct {
    const char* name;
    Ifr question;
    Bytes standard;
    Bytes manufacturing;
  } cases[] = {
      {"checkbox", Checkbox({1, 0}, 3), {1}, {1}},
      {"option flags", OneOf({2, 0}, 2, {Option(u16(5)), Option(u16(0x106), 0x20)}), {0, 0}, {6, 1}},
      {"stores", Numeric({3, 0}, 1, {Default(0, u8(4)), Default(1, u8(5)), Default(0x20, u8(6))}), {4}, {6}},
      {"too wide", Numeric({4, 0}, 1, {Default(0, u64(0x0102030405060708))}), {8}, {0}},
      {"long buffer", Numeric({5, 0}, 1, {Default(0, Bytes(100, 9), EFI_IFR_TYPE_BUFFER)}), {9}, {0}},
      {"constant expression", Numeric({6, 0}, 2, {DefaultBy(0, {Number(7)})}), {7, 0}, {0, 0}},
      {"text", String({7, 0}, 3, {Default(0, u16(3), EFI_IFR_TYPE_STRING)}), {'F', 0, 'o', 0, 'r', 0}, Bytes(6)},
      {"no text", String({8, 0}, 3), {}, {}},
      {"list", OrderedList({9, 0}, 2, {Option(u16(0x201)), Option(u16(0x403))}), {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  List questions;
  for (const auto& each : cases) questions.push_back(each.question);
  AddForms({Form(1, questions)}, Bytes(8));
  ASSERT_EQ(Open(), EFI_SUCCESS);

  // Ids follow the order of the table; the counter moves on in the second check below.
  for (u16 id = 1; const auto& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_EQ(Find(id).standardDefault, each.standard);
    EXPECT_EQ(Find(id++).manufacturingDefault, each.manufacturing);
  }
}

TEST_F(FormParserTest, DefaultsByStoreAndByExpression) {
  AddForms(
      {Form(1, {Numeric({1, 0}, 1, {Default(0, u8(4)), Default(1, u8(5))}), Numeric({2, 1}, 1, {Default(0, u8(6))}),
                Numeric({3, 2}, 1, {DefaultBy(0, {Number(10), QuestionRef(1), Op(EFI_IFR_ADD_OP)})}),
                Numeric({4, 3}, 1, {DefaultBy(0, {Number(1), Number(0), Op(EFI_IFR_DIVIDE_OP)})})})},
      {91, 92, 93, 94, 95});
  ASSERT_EQ(Open(), EFI_SUCCESS);
  const uint32_t index = Find(1).variableIndex;

  // Question 1 takes its default for store 1, which is 5. Question 2 has none for that store and
  // keeps 92. The expression sees the 5 already set and gives 10 + 5 = 15. Division by zero gives
  // no default, so 94 stays, as does 95, which belongs to no question.
  EXPECT_EQ(SetPageDefaultsById(Find(1), 1), EFI_SUCCESS);
  EXPECT_EQ(Bytes(CachedValue(index).begin(), CachedValue(index).end()), (Bytes{5, 92, 15, 94, 95}));
  // The computed default is kept for later as well.
  EXPECT_EQ(Settings().standardDefaults[index][2], 15);

  ValueArray values;
  ASSERT_EQ(LoadConfigDefaults(values, DefaultsKind::Standard), EFI_SUCCESS);
  // Loading the defaults leaves the expressions at 0 and keeps byte 95, which no question
  // describes.
  EXPECT_EQ(Bytes(values[index].begin(), values[index].end()), (Bytes{4, 6, 0, 0, 95}));
}

TEST_F(FormParserTest, RefsMakeATreeEvenWhenTheyLoop) {
  // Forms 10 to 50 become pages 1 to 5, and the second driver's form becomes page 6. Form 99 does
  // not exist.
  AddDriver(FIRST_GUID, FormSet(FIRST_GUID, {Form(10, {Goto(20, {1}), Goto(99, {2}), GotoFormSet(SECOND_GUID, 30, 77)}),
                                             Form(20, {Goto(30), Goto(20), Goto(10)}), Form(30, {}),
                                             Form(40, {Goto(50)}), Form(50, {Goto(40)})}));
  AddDriver(SECOND_GUID, FormSet(SECOND_GUID, {Form(30, {GotoFormSet(FIRST_GUID, 10)})}));
  ASSERT_EQ(Open(), EFI_SUCCESS);

  // The first link to reach a page sets its parent, so links back to 10 or from 20 to itself
  // change nothing. Forms 40 and 50 link just to each other: 40 is hung below the set's first page
  // and 50 below 40, which keeps the tree free of loops.
  EXPECT_EQ(Parents(), (std::vector{0, 1, 2, 1, 4, 1}));
  EXPECT_EQ(Find(1).targetPageIndex, 2);
  EXPECT_EQ(Find(2).targetPageIndex, 0);
  EXPECT_EQ(GetPageQuestion(1, 2)->targetPageIndex, 6);
  EXPECT_EQ(GetPageQuestion(1, 2)->targetQuestionId, 77);
  // The link back still works as a link, though it makes no parent.
  EXPECT_EQ(GetPageQuestion(6, 0)->targetPageIndex, 1);
}

TEST_F(FormParserTest, RefsAndExpressionsFindADriverByDevicePath) {
  FakeFormDriver& far = AddDriver(SECOND_GUID, StoredFormSet({Form(1, {Numeric({7, 0})})}, 1, SECOND_GUID));
  far.store = {44};
  // Opened once before the second driver exists, because that driver's strings must contain the
  // first one's path text.
  ASSERT_EQ(Open(), EFI_SUCCESS);
  // The path becomes string 2, the id that the links and the expression below use to name the
  // driver.
  const std::vector<std::u16string> strings = {u"English", GetHiiHandleDevicePathText(far.handle).value()};
  // The same target as a default value: question 7, form 1 and the path in string 2.
  const Ifr byValue = Default(0, Pack(u16(7), u16(1), EFI_GUID{}, u16(2)), EFI_IFR_TYPE_REF);
  AddForms({Form(1, {QuestionOp(EFI_IFR_REF_OP, {1}, {}, u16(1), u16(0), EFI_GUID{}, u16(2)),
                     QuestionOp(EFI_IFR_REF_OP, {2}, {byValue}),
                     GrayOutIf({Number(7), Op(EFI_IFR_QUESTION_REF3_OP, u16(2)), Number(44), Op(EFI_IFR_EQUAL_OP)},
                               {Action({3})})})},
           {0}, strings);
  ASSERT_EQ(Open(), EFI_SUCCESS);

  EXPECT_EQ(Find(1).targetPageIndex, Find(7).pageIndex);
  EXPECT_EQ(Find(2).targetPageIndex, Find(7).pageIndex);
  EXPECT_EQ(Find(2).targetQuestionId, 7);
  // The expression fetches question 7 by the path and finds 44, so the condition holds.
  EXPECT_EQ(EvaluateControlCondition(Find(3)), COND_GRAYOUT);
}

TEST_F(FormParserTest, BadPackagesAreLeftOutAndTheOthersWork) {
  Ifr unclosed = FormSet(SECOND_GUID, {Form(1, {})});
  // Cuts off the two-byte END that closes the form set.
  unclosed.resize(unclosed.size() - 2);
  // In turn: an opcode of length zero, on which a walk by lengths would stand still; a numeric too
  // short for its fields; a length past the end; a form map without a method; a foreign class; a
  // form without a form set; and the unclosed set.
  for (const Ifr& forms : {FormSet(SECOND_GUID, {Form(1, {Ifr{EFI_IFR_TEXT_OP, 0}})}),
                           FormSet(SECOND_GUID, {Form(1, {Op(EFI_IFR_NUMERIC_OP, u16(1))})}),
                           FormSet(SECOND_GUID, {Form(1, {Ifr{EFI_IFR_TEXT_OP, 100}})}),
                           FormSet(SECOND_GUID, {Scope(Op(EFI_IFR_FORM_MAP_OP, u16(1)), {})}),
                           FormSet(SECOND_GUID, {Form(1, {})}, SECOND_GUID), Form(1, {}), unclosed}) {
    AddDriver(SECOND_GUID, forms);
  }
  AddForms({Form(1, {Numeric({1, 0})})}, {42});
  ASSERT_EQ(Open(), EFI_SUCCESS);

  // Page 0 and the page of the one good package.
  EXPECT_EQ(GetPageCount(), 2u);
  EXPECT_EQ(DynamicPageCount(), 1);
  EXPECT_EQ(ValueOf(1), 42u);
}

TEST_F(FormParserTest, QuestionsWithoutAPlaceNeverReachAStore) {
  machine.Nvram().Set(u"Setup", SETUP_GUID, {1, 2, 3});
  // Question 1 has no offset, question 3 names a varstore that is not there, and question 4 needs
  // two bytes at offset 1 of a two-byte store. They must still hold values, since conditions may
  // read them.
  FakeFormDriver& driver = AddForms({Form(1, {Numeric({1, 0xFFFF, EFI_IFR_FLAG_CALLBACK}, 2), Checkbox({2}, 1),
                                              Numeric({.id = 3, .offset = 0, .varStore = 9}), Numeric({4, 1}, 2),
                                              Numeric({5, 0}), SuppressIf({EqIdVal(1, 500)}, {Action({6})})})},
                                    {10, 11});
  ASSERT_EQ(Open(), EFI_SUCCESS);
  EXPECT_EQ(ValueOf(2), 1u);

  for (const u16 id : {1, 3, 4, 5}) EXPECT_EQ(Edit(id, id == 1 ? 500 : id), EFI_SUCCESS);
  // The values are kept by the engine, at full width: 500 does not fit in one byte.
  EXPECT_EQ((std::vector{ValueOf(1), ValueOf(2), ValueOf(3), ValueOf(4)}), (std::vector<uint64_t>{500, 1, 3, 4}));
  EXPECT_EQ(EvaluateControlCondition(Find(6)), COND_SUPPRESS);
  ASSERT_EQ(StoreAll(), EFI_SUCCESS);
  // None of them may end up in the engine's own variable instead.
  EXPECT_EQ(machine.Nvram().Get(u"Setup", SETUP_GUID), (Bytes{1, 2, 3}));
  // Question 5 is stored; byte 1 stays 11, so question 4 wrote not even the half that would fit.
  EXPECT_EQ(driver.store, (Bytes{5, 11}));
}

TEST_F(FormParserTest, EachVarstoreGetsItsOwnVariable) {
  const std::string longName(100, 'n');
  // Two drivers publish identical packages, so the varstore's id, name and GUID cannot tell them
  // apart; the driver has to.
  const Ifr twin = StoredFormSet({Form(1, {Numeric({1, 0})})}, 1);
  AddDriver(FIRST_GUID, twin).store = {1};
  AddDriver(SECOND_GUID, twin).store = {2};
  AddDriver(SETUP_GUID,
            FormSet(SECOND_GUID, {VarStore(1, SECOND_GUID, "Buffer", 1), NameValueVarStore(2, SECOND_GUID),
                                  EfiVarStore(3, SECOND_GUID, longName, 1), EfiVarStore(4, SETUP_GUID, "Setup", 1),
                                  Form(1, {Numeric({2, 0}), Numeric({3, 2, 0, 2}, 2), Numeric({4, 3, 0, 2}),
                                           Numeric({5, 0, 0, 3}), Numeric({6, 0, 0, 4})})}));
  machine.Nvram().Set(std::u16string(100, u'n'), SECOND_GUID, {55});
  ASSERT_EQ(Open(), EFI_SUCCESS);

  EXPECT_EQ(CachedValue(GetPageQuestion(1, 0)->variableIndex)[0], 1);
  EXPECT_EQ(CachedValue(GetPageQuestion(2, 0)->variableIndex)[0], 2);
  const auto variable = [](u16 id) { return *GetVariableRecord(Find(id).variableIndex); };
  EXPECT_EQ(variable(2).name, u"Buffer");
  // In a name/value store the offset field is a string id that names the variable: 2 gives "Form
  // set" and 3 gives "Form". Each such question has a variable of its own, as wide as the
  // question.
  EXPECT_EQ(std::tuple(variable(3).name, variable(3).size, variable(3).flags), std::tuple(u"Form set", 2, 0x2000u));
  EXPECT_EQ(variable(4).name, u"Form");
  // The name of 100 letters must reach the variable services uncut for this value to be found.
  EXPECT_EQ(ValueOf(5), 55u);
  // A varstore with the engine's own variable name and GUID shares that variable instead of
  // getting a second copy.
  EXPECT_EQ(Find(6).variableIndex, VARIABLE_SETUP);
}

TEST_F(FormParserTest, ManyVarstoresAreNotTakenForNvramAndReportTheLimit) {
  List stores;
  // More varstores than a byte can number, and enough to pass the limit on variables.
  for (u16 id = 1; id <= 260; ++id) stores.push_back(VarStore(id, FIRST_GUID, "V" + std::to_string(id), 1));
  const EFI_HII_HANDLE handle = AddDriver(FIRST_GUID, FormSet(FIRST_GUID, {Join(stores), Form(1, {})})).handle;
  ASSERT_EQ(ParseHiiDatabase(), EFI_SUCCESS);

  for (uint32_t i = 0; i < GetVariableCount(); ++i) {
    EXPECT_FALSE(GetVariableRecord(i)->hiiHandle == handle && IsNvramVariable(i)) << i;
  }
  // Shown again for every variable past the limit.
  const std::string& shown = machine.Text().Transcript();
  size_t times = 0;
  // Moves one character past each hit, so the search goes on behind it.
  for (size_t at = 0; (at = shown.find("Reached OVM Maximum supported variables", at)) != shown.npos; ++at) ++times;
  EXPECT_EQ(times, GetVariableCount() - 299);
}

TEST_F(FormParserTest, TheEighthEntryOfPageZeroIsSetOff) {
  for (int i = 0; i < 9; ++i) AddDriver(FIRST_GUID, FormSet(FIRST_GUID, {Form(1, {Text()})}));
  ASSERT_EQ(Open(), EFI_SUCCESS);
  std::string entries;
  for (const QuestionRecord* entry : GetPageByIndex(0)->questions) {
    // Separators all point to the first control record, so comparing addresses is enough to
    // recognise them.
    entries += entry == &CurrentTables().controls.front() ? "-" : std::to_string(entry->targetPageIndex);
  }
  // One separator stands before each entry and a second one before the eighth.
  EXPECT_EQ(entries, "-1-2-3-4-5-6-7--8-9");
}

TEST_F(FormParserTest, SendFormPutsOnlyTheRequestedFormSetOnTheTabBar) {
  AddDriver(SETUP_GUID, FormSet(SETUP_GUID, {Form(1, {})}));
  // The request is exposed as const, so the test casts that away to fill it in as a caller of
  // SendForm would.
  auto& request = const_cast<SendFormRequest&>(CurrentSendForm());
  for (const EFI_GUID& guid : {FIRST_GUID, SECOND_GUID, EFI_HII_USER_CREDENTIAL_FORMSET_GUID}) {
    request.handles.push_back(AddDriver(guid, FormSet(guid, {Form(1, {})})).handle);
  }
  const auto pageFlags = [] {
    // Parses again at each call, so the second call sees the changed request.
    EXPECT_EQ(ParseHiiDatabase(), EFI_SUCCESS);
    std::vector<uint32_t> flags;
    for (size_t i = 1; i < GetPageCount(); ++i) flags.push_back(GetPageByIndex(i)->flags);
    return flags;
  };
  // The set of SETUP_GUID is not in the request and gets no page. The credential set gets one but
  // is hidden.
  EXPECT_EQ(pageFlags(), (std::vector<uint32_t>{0, 0, PAGE_FLAG_HIDDEN}));
  request.formSetGuid = SECOND_GUID;
  // With a form set named, the requested package that does not match is hidden too.
  EXPECT_EQ(pageFlags(), (std::vector<uint32_t>{PAGE_FLAG_HIDDEN, 0, PAGE_FLAG_HIDDEN}));
}

// A value that there was no memory to read must not pass for an absent one: its default would be saved over it.
TEST_F(FormParserTest, AFailedAllocationNeverCostsASettingOrAPassword) {
  AddDriver(FIRST_GUID, FormSet(FIRST_GUID, {EfiVarStore(1, SETUP_GUID, "Setup", 2), Form(1, {Numeric({1, 0})})}));
  // No byte equals the default of 0, so a default saved by mistake would show.
  const Bytes settings = {5, 6}, passwords(sizeof(PasswordRecord), 1);
  machine.Nvram().Set(u"Setup", SETUP_GUID, settings);
  machine.Nvram().Set(u"QELOVMSetup", SETUP_GUID, passwords);
  // A first round gets one-time allocations out of the way before the count.
  SetupCleanup(Open());
  const size_t before = machine.Pool().Allocations();
  ASSERT_EQ(SetupCleanup(Open()), EFI_SUCCESS);
  const size_t allocations = machine.Pool().Allocations() - before;

  size_t refusals = 0;
  for (size_t nth = 1; nth <= allocations; ++nth) {
    // Refuses one allocation, then in a second run that one and those after it. A single refusal
    // tests the recovery, a lasting one tests the error path.
    for (const auto fail : {&sandbox::Pool::FailNth, &sandbox::Pool::FailFromNth}) {
      (machine.Pool().*fail)(nth);
      const EFI_STATUS status = Open();
      // Memory is back before storing, so the refusal can harm just what Open read.
      machine.Pool().StopFailing();
      refusals += IsError(status);
      // Stores after an opening that claimed success: a value lost without an error would be
      // overwritten here.
      if (!IsError(status)) StoreAll();
      SetupCleanup(status);
      ASSERT_EQ(machine.Nvram().Get(u"Setup", SETUP_GUID), settings) << nth;
      ASSERT_EQ(machine.Nvram().Get(u"QELOVMSetup", SETUP_GUID), passwords) << nth;
    }
  }
  // Proves that some refusals did make Open fail, so the loop was not idle.
  EXPECT_GT(refusals, 0u);
}

TEST_F(FormParserTest, ParsingAgainAndFreeingLeaveNothingBehind) {
  AddForms({Form(1, {Numeric({1, 0}, 1, {Op(EFI_IFR_REFRESH_ID_OP, SECOND_GUID)})})}, {0});
  const auto cycle = [] {
    EXPECT_EQ(ParseHiiDatabase(), EFI_SUCCESS);
    // Parses twice without freeing in between, so the second parse must release the tables and the
    // refresh event of the first.
    EXPECT_EQ(ParseHiiDatabase(), EFI_SUCCESS);
    EXPECT_EQ(GetPageCount(), 2u);
    FreeDynamicPages();
  };
  const size_t events = machine.EventCount();
  // The first cycle may leave buffers that are made once and kept; the second must end with the
  // same pool usage.
  cycle();
  const sandbox::PoolUsage usage = machine.Pool().Usage();
  cycle();
  EXPECT_EQ(machine.Pool().Usage(), usage);
  EXPECT_EQ(machine.EventCount(), events);
  EXPECT_EQ(GetPageCount(), 0u);
}

TEST_F(FormParserTest, FindsPackageListsAndMeasuresTheirStrings) {
  constexpr EFI_GUID STORAGE = Guid("D37BCD57-ABA1-44E6-A92C-898B158F2F59");
  const Ifr forms = FormSet(FIRST_GUID, {Classes(4, 2), Form(1, {})});
  AddDriver(FIRST_GUID, forms);
  const EFI_HII_HANDLE handle = AddDriver(STORAGE, forms).handle;
  ASSERT_EQ(Open(), EFI_SUCCESS);

  size_t ordinal = 0;
  // The search moves the ordinal past its hit, so the next call goes on from there and finds no
  // other list under that GUID.
  EXPECT_EQ(FindHiiHandleByClassGuid(ordinal), handle);
  EXPECT_EQ(FindHiiHandleByClassGuid(ordinal), std::nullopt);
  EXPECT_EQ(FindDynamicSetByHandle(handle), (FormSetClass{4, 2}));
  const uint16_t id = SetStringInAllLanguages(handle, 0, u"one\r\nthree\r\nx");
  // Line breaks do not count; the longest line is "three", with 5 characters.
  EXPECT_EQ(GetHiiStringMaxLineWidth(handle, id), 5u);
  EXPECT_EQ(GetHiiStringDisplayWidth(handle, FORM_TITLE), 4u);
  EXPECT_EQ(GetHiiStringDisplayWidth(handle, INVALID_STRING_ID), 0u);
}

// The build-time data describes FIRST_GUID's forms 1 and 2, and then a form set that is absent.
class BuildTimePagesTest : public FormParserTest {
 protected:
  static Ifr Forms(const List& second) {
    return FormSet(FIRST_GUID, {EfiVarStore(1, SETUP_GUID, "Setup", 2), Form(1, {Goto(2)}), Form(2, second)});
  }
  static List AsBuilt() { return {SuppressIf({EqIdVal(1, 5)}, {Numeric({1, 1})})}; }

  void SetUp() override {
    const Ifr built = Forms(AsBuilt());
    const auto offsetOf = [&](const Ifr& op) -> uint32_t {
      // Offsets in the tables count from the start of the package, whose header takes four bytes
      // before the opcodes.
      return std::ranges::search(built, op).begin() - built.begin() + 4;
    };
    SetupTables& tables = BuildTimeSetupData().tables;
    // Entry 0 is left blank here and in the pages, so index 0 can mean none.
    tables.formSets = {{}, {FIRST_GUID, 0, 0, uint32_t(built.size() + 4)}, {SECOND_GUID}};
    tables.pages = {{},
                    {.formSetIndex = 1, .formId = 1},
                    {.formSetIndex = 1, .formId = 2, .parentIndex = 1},
                    {.formSetIndex = 2, .formId = 8},
                    {.formSetIndex = 2, .formId = 9, .parentIndex = 3}};
    // The record points at its opcode and its condition in the live package, which is why it may
    // be kept only while the package matches.
    tables.AddQuestion(tables.pages[2], {.questionId = 1,
                                         .controlType = CONTROL_TYPE_NUMERIC,
                                         .helpId = BUILT_MARK,
                                         .opcodeOffset = offsetOf(Numeric({1, 1})),
                                         .conditionOffset = offsetOf(AsBuilt()[0])});
    // Question 1 lies at offset 1 and so reads 5, the value that fulfils its condition.
    machine.Nvram().Set(u"Setup", SETUP_GUID, {0, 5});
  }

  // A help id that the package does not contain: finding it shows that the record came from the
  // tables, not from parsing.
  static constexpr u16 BUILT_MARK = 777;
};

TEST_F(BuildTimePagesTest, AnUnchangedPackageKeepsItsRecords) {
  AddDriver(FIRST_GUID, Forms(AsBuilt()));
  ASSERT_EQ(Open(), EFI_SUCCESS);
  EXPECT_EQ(Find(1).helpId, BUILT_MARK);
  EXPECT_EQ(EvaluateControlCondition(Find(1)), COND_SUPPRESS);
  // Pages 3 and 4 of the absent form set keep their numbers, though they are not live.
  EXPECT_EQ(Parents(), (std::vector{0, 1, 0, 3}));
  EXPECT_FALSE(GetPageByIndex(3)->IsLive());
  // Pages known at build time do not count as dynamic.
  EXPECT_EQ(DynamicPageCount(), 0);
}

TEST_F(BuildTimePagesTest, AChangedPackageIsParsedInstead) {
  // The same opcodes with the question moved out of the scope. The size is unchanged, so a
  // comparison of lengths would miss the difference.
  const List sameLength = {Numeric({1, 1}), SuppressIf({EqIdVal(1, 5)}, {})};
  FakeFormDriver& driver = AddDriver(FIRST_GUID, Forms(sameLength));
  ASSERT_EQ(Open(), EFI_SUCCESS);
  EXPECT_NE(Find(1).helpId, BUILT_MARK);
  EXPECT_EQ(ValueOf(1), 5u);

  driver.ReplaceForms(FormSet(FIRST_GUID, {Form(1, {Goto(2)}), Form(2, {Goto(3)}), Form(3, {})}));
  ASSERT_EQ(Open(), EFI_SUCCESS);
  // The third form takes page 3, and the absent set's pages move on to 4 and 5, with the second
  // still below the first.
  EXPECT_EQ(Parents(), (std::vector{0, 1, 2, 0, 4}));
  // A parsed form set keeps its place on the tab bar: it is neither hidden nor dynamic.
  EXPECT_EQ(GetPageByIndex(1)->flags, 0u);
  EXPECT_EQ(DynamicPageCount(), 0);
}

}  // namespace
