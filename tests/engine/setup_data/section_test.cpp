#include "engine/settings_fixture.h"

namespace settings {
namespace {

// Laid out by hand from the format's offsets, so that it also checks the structures that read it.
struct Section {
  static constexpr size_t TITLE = 68, PAGES = 80, PAGE = 88, CONTROLS = 128, VARIABLES = 208, VARIABLE = 216;
  static constexpr size_t CHECKS = 344, SPECIALS = 352, SPECIAL = 360, FORM_SETS = 464, SIZE = 516;
  Bytes bytes = Bytes(SIZE);

  template <typename T>
  Section& Put(size_t offset, const T& value) {
    std::ranges::copy(::BytesOf(value), bytes.begin() + offset);
    return *this;
  }
  using Words32 = std::array<uint32_t, 2>;

  Section() {
    Put(20, VENDOR).Put(40, std::array<uint32_t, 7>{TITLE, PAGES, CONTROLS, VARIABLES, CHECKS, SPECIALS, FORM_SETS});
    Put<uint16_t>(TITLE + 8, 3).Put<uint16_t>(TITLE + 10, 4);
    Put(PAGES, Words32{1, PAGE}).Put<uint64_t>(PAGE, 0xBAD).Put<uint16_t>(PAGE + 8, 1).Put<uint16_t>(PAGE + 10, 10001);
    Put<uint16_t>(PAGE + 14, 77).Put<uint32_t>(PAGE + 20, 0x10).Put(PAGE + 28, Words32{1, 0});
    Put<uint16_t>(CONTROLS + 12, 42).Put<uint8_t>(CONTROLS + 16, 1).Put<uint16_t>(CONTROLS + 20, 11);
    Put<uint16_t>(CONTROLS + 24, 0xFFFF).Put<uint32_t>(CONTROLS + 28, 0x0505).Put<uint16_t>(CONTROLS + 32, 9);
    Put<uint64_t>(CONTROLS + 40, 200).Put<uint64_t>(CONTROLS + 48, 190).Put<uint16_t>(CONTROLS + 58, 2);
    Put<uint16_t>(CONTROLS + 60, 8).Put(CONTROLS + 64, std::array<uint16_t, 4>{1, 2, 0x20, 3});
    Put(VARIABLES, Words32{1, 8}).Put(VARIABLE, VENDOR).Put(VARIABLE + 16, u"Setup").Put<uint32_t>(VARIABLE + 96, 3);
    Put(VARIABLE + 100, Words32{0xF017, 0x1000}).Put<uint16_t>(VARIABLE + 120, 646);
    Put<uint32_t>(CHECKS, 1234)
        .Put(SPECIALS, Words32{1, 8})
        .Put(SPECIAL + 16, u"a|b")
        .Put(SPECIAL + 96, Words32{1, 14});
    Put(FORM_SETS, Words32{2, 12}).Put(FORM_SETS + 32, VENDOR).Put<uint16_t>(FORM_SETS + 48, 1);
  }
};

TEST(SetupDataSection, EveryTableIsReadFromItsPlace) {
  const sandbox::Machine machine;
  const auto data = ParseSetupDataHeader(Section().bytes);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->rootFormSetGuid, VENDOR);
  EXPECT_EQ(std::pair(data->titleId, data->secondTitleId), (std::pair<uint16_t, uint16_t>(3, 4)));

  const PageRecord& page = data->tables.pages.at(0);
  EXPECT_EQ(std::tuple(page.formId, page.titleId, page.flags, page.IsLive()), std::tuple(10001, 77, 0x10u, false));
  const QuestionRecord& question = *page.questions.at(0);
  EXPECT_EQ(std::tuple(question.questionId, question.controlType, question.promptId, question.helpId),
            std::tuple(42, CONTROL_TYPE_NUMERIC, 8, 9));
  EXPECT_EQ(
      std::tuple(question.opcodeOffset, question.conditionOffset, question.AccessBits(), question.RefreshInterval()),
      std::tuple(200u, 190u, 2, 5));
  EXPECT_EQ(question.manufacturingDefault, Words({1}));
  EXPECT_EQ(question.standardDefault, Words({2}));
  EXPECT_EQ(std::tuple(question.defaults.at(0).storeId, question.defaults.at(0).value), std::tuple(0x20, Words({3})));

  const VariableRecord& variable = data->tables.variables.at(0);
  EXPECT_EQ(variable.name, u"Setup");
  EXPECT_EQ(std::tuple(variable.attributes, variable.varStoreId, variable.flags, variable.size),
            std::tuple(3u, 0xF017u, 0x1000u, 646));
  const FormSetGuidRecord& formSet = data->tables.formSets.at(page.formSetIndex);
  EXPECT_EQ(std::tuple(formSet.guid, formSet.formSetClass, formSet.packageLength), std::tuple(VENDOR, 1, 1234u));
  EXPECT_EQ(data->specialControls.at(0).names, u"a|b");
  EXPECT_EQ(data->specialControls.at(0).kind, SpecialKind::DynamicPages);
}

TEST(SetupDataSection, AnyOffsetCountOrIndexOutOfBoundsIsRefused) {
  const sandbox::Machine machine;
  const size_t fields[] = {40,
                           44,
                           48,
                           52,
                           56,
                           60,
                           64,
                           Section::PAGES,
                           Section::PAGES + 4,
                           Section::PAGE + 8,
                           Section::PAGE + 18,
                           Section::PAGE + 28,
                           Section::PAGE + 32,
                           Section::CONTROLS + 8,
                           Section::CONTROLS + 22,
                           Section::CONTROLS + 24,
                           Section::CONTROLS + 58,
                           Section::VARIABLES,
                           Section::VARIABLES + 4,
                           Section::SPECIALS + 4,
                           Section::FORM_SETS,
                           Section::FORM_SETS + 4};
  for (const size_t field : fields) {
    EXPECT_FALSE(ParseSetupDataHeader(Section().Put<uint16_t>(field, 0x7000).bytes)) << field;
  }
  const Bytes whole = Section().bytes;
  for (size_t size = 0; size < whole.size(); ++size) EXPECT_FALSE(ParseSetupDataHeader(ByteSpan(whole).first(size)));
}

TEST(SetupDataSection, IsFoundByItsTagInTheDriversFile) {
  constexpr uint8_t TYPE = 0x18;
  sandbox::Machine machine;
  const auto add = [&](const EFI_GUID& tag, const Bytes& data) {
    machine.AddSection(machine.DriverFile(), TYPE, Join({ToBytes(::BytesOf(tag)), data}));
  };
  machine.RemoveSections(machine.DriverFile(), TYPE);
  add(VENDOR, Section().bytes);
  EXPECT_EQ(FindSetupDataSection(machine.DriverImage()), EFI_NOT_FOUND);
  add(SetupDataSectionGuid, Section().bytes);
  EXPECT_EQ(FindSetupDataSection(machine.DriverImage()), EFI_SUCCESS);
  EXPECT_TRUE(GetPageByIndex(0));
  EXPECT_FALSE(GetPageByIndex(1));
  EXPECT_FALSE(GetPageQuestion(0, 0)) << "no package has been found for the page yet";

  machine.RemoveSections(machine.DriverFile(), TYPE);
  add(SetupDataSectionGuid, Bytes(100, 0xFF));
  EXPECT_EQ(FindSetupDataSection(machine.DriverImage()), EFI_VOLUME_CORRUPTED);
}

}  // namespace
}  // namespace settings
