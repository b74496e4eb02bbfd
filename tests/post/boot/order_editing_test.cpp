#include "post/boot/order_editing.h"

#include "engine/exit_actions/exit_actions.h"
#include "engine/forms/defaults.h"
#include "engine/forms/question_options.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/legacy_order.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/list_entries.h"
#include "post/boot/order_questions.h"
#include "post/boot_fixture.h"
#include "post/layer_functions.h"
#include "stand_ins/external_post_ui.h"
#include "stand_ins/legacy_bios.h"

namespace {

constexpr uint16_t M = 0xFFFF;

class OrderEditing : public BootFixture {
 protected:
  void SetUp() override {
    AddOption(1);
    AddOption(2);
    AddOption(3);
    AddOption(4, {}, INACTIVE);
  }
  void EnterSetup() {
    LoadOptions();
    ASSERT_EQ(PrepareSetupData(), EFI_SUCCESS);
  }
  Numbers Cached(uint32_t index = VARIABLE_BOOT_ORDER) { return NumbersIn(CachedValue(index)); }
  void Cache(const Numbers& order) { SetCachedValue(VARIABLE_BOOT_ORDER, BytesIn(order)); }
  uint32_t StoredAttributes(std::u16string_view name) { return ReadAt<uint32_t>(Global(name).value(), 0); }

  QuestionRecord QuestionOn(uint32_t variable) {
    QuestionRecord found;
    ForEachLiveQuestion([&](QuestionRecord& question) {
      if (question.variableIndex == variable && question.controlType == CONTROL_TYPE_POPUP) found = question;
    });
    return found;
  }
  using Choice = std::pair<std::u16string, uint64_t>;
  std::vector<Choice> Choices(const QuestionRecord& question) {
    std::vector<Choice> choices;
    const QuestionOptions list = GetQuestionOptions(question);
    for (const auto& option : list.options)
      choices.emplace_back(GetHiiString(list.hiiHandle, option.textId), option.value);
    return choices;
  }

  sandbox::ExternalPostUi boxes{machine};
};

TEST_F(OrderEditing, OneEntryRearrangesTheWholeOrder) {
  LoadOptions();
  const struct {
    Numbers before;
    size_t position;
    uint16_t value;
    Numbers after;
  } cases[] = {
      {{1, 2, 3, M}, 0, 3, {3, 2, 1, M}}, {{1, 2, 3, M}, 3, 1, {2, 3, 1, M}}, {{1, 2, 3, M}, 1, M, {1, 3, M, M}},
      {{1, M, M, M}, 2, 3, {1, 3, M, M}}, {{1, 2, 3, M}, 1, 4, {1, 4, 3, M}}, {{1, 2, M, M}, 2, M, {1, 2, M, M}},
      {{1, 2, 3, M}, 4, 1, {1, 2, 3, M}},
  };
  for (const auto& test : cases) {
    Cache(test.before);
    WriteVariablePart(VARIABLE_BOOT_ORDER, 2 * test.position, 2, &test.value);
    EXPECT_EQ(Cached(), test.after) << "case " << &test - cases;
  }
}

TEST_F(OrderEditing, SaveWritesOrdersActiveBitsAndSettings) {
  AddOption(3, {}, LOAD_OPTION_HIDDEN);
  SetGlobal(u"driver0001", LoadOption(u"A", drive.FilePath(u"\\a")));
  SetGlobal(u"Driver0002", LoadOption(u"B", drive.FilePath(u"\\b")));
  EnterSetup();
  Watch(SetupSaveSignalGuid, "saving");
  Watch(BootOrderChangeSignalGuid, "order");
  Watch(DriverOrderChangeSignalGuid, "saved");
  Cache({4, 2, M, 3});
  const uint16_t seconds = 9;
  WriteVariablePart(VARIABLE_TIMEOUT, 0, 2, &seconds);
  WriteVariablePart(VARIABLE_DRIVER_ORDER, 0, 2, &M);
  Settings().RequireReset();
  ASSERT_EQ(SaveBootAndDriverOrder(), EFI_SUCCESS);

  EXPECT_THAT(Order(), ElementsAre(4, 2, 1, 3));
  EXPECT_THAT(
      (std::vector{StoredAttributes(u"Boot0001"), StoredAttributes(u"Boot0003"), StoredAttributes(u"Boot0004")}),
      ElementsAre(INACTIVE, LOAD_OPTION_HIDDEN, LOAD_OPTION_ACTIVE));
  EXPECT_THAT(Order(u"DriverOrder"), ElementsAre(2, 1));
  EXPECT_EQ(StoredAttributes(u"driver0001"), INACTIVE);
  EXPECT_EQ(nvram.GetValue<uint16_t>(u"SetupTimeout", SetupVariableGuid), 9);
  EXPECT_THAT(NumbersIn(ReadVariableByIndex(*FindVariableByVarStoreId())), ElementsAre(1));
  EXPECT_THAT(events, ElementsAre("saving", "order", "saved"));
}

TEST_F(OrderEditing, SaveSurvivesStaleOrdersAndReportsAFailedWrite) {
  EnterSetup();
  Cache({});
  ASSERT_EQ(SaveBootAndDriverOrder(), EFI_SUCCESS);
  EXPECT_EQ(StoredAttributes(u"Boot0001"), LOAD_OPTION_ACTIVE);

  Cache({M, M, 3, 3, M, M, 2});
  nvram.FailWritesOf(u"Setup", EFI_WRITE_PROTECTED);
  CachedValue(VARIABLE_SETUP)[0] ^= 1;
  EXPECT_EQ(SaveBootAndDriverOrder(), EFI_WRITE_PROTECTED);
  EXPECT_THAT(Order(), ElementsAre(1, 4, 3, 2));
}

TEST_F(OrderEditing, DeletedOptionsGoForGoodAtTheSave) {
  SetGlobal(u"Driver0001", LoadOption(u"A", drive.FilePath(u"\\a")));
  SetOption(5, LoadOption(u"Legacy", sandbox::LegacyBios::OptionPath(BBS_CDROM)));
  EnterSetup();
  for (const uint16_t number : {2, 4, 5, 9}) DeleteBootOption(number);
  DeleteDriverOption(1);
  EXPECT_EQ(boxes.calls.size(), 3u);
  EXPECT_THAT(Cached(), ElementsAre(1, 3, 5));
  EXPECT_THAT(Cached(VARIABLE_BOOT_OPTION_COUNT), ElementsAre(3));
  EXPECT_TRUE(Global(u"Boot0002"));

  ASSERT_EQ(SaveBootAndDriverOrder(), EFI_SUCCESS);
  EXPECT_FALSE(Global(u"Boot0002") || Global(u"Boot0004") || Global(u"Driver0001") || Global(u"DriverOrder"));
  LoadOptions();
  EXPECT_THAT(Order(), ElementsAre(1, 3, 5));
}

TEST_F(OrderEditing, DiscardingOrLeavingUnsavedTakesADeletionBack) {
  FrontEnd = [&] {
    EXPECT_EQ(PrepareSetupData(), EFI_SUCCESS);
    DeleteBootOption(2);
    DeleteBootOption(4);
    DiscardChanges();
    EXPECT_THAT(Cached(), ElementsAre(1, 2, 3, M));
    EXPECT_EQ(SaveBootAndDriverOrder(), EFI_SUCCESS);
    DeleteBootOption(1);
    return EFI_SUCCESS;
  };
  machine.QueueKey(sandbox::key::DELETE);
  RunFlow();
  EXPECT_EQ(setupEntries.size(), 1u);
  EXPECT_TRUE(Global(u"Boot0002"));
  EXPECT_THAT(Started(), ElementsAre("1"));
}

TEST_F(OrderEditing, OrderQuestionsListTheOptionsWithoutPilingUpStrings) {
  sandbox::LegacyBios bios(machine);
  const uint16_t cd = bios.AddDevice(BBS_CDROM, "CD"), disk = bios.AddDevice(BBS_HARD_DISK, "Disk");
  SetOption(2, LoadOption(u"", bios.OptionPath(BBS_CDROM)));
  SetOption(3, LoadOption(u"", bios.OptionPath(BBS_HARD_DISK)));
  nvram.Set(u"LegacyDevOrder", LegacyDevOrderGuid, bios.Order({{BBS_CDROM, {cd}}, {BBS_HARD_DISK, {disk}}}));
  SetGlobal(u"Driver0007", LoadOption(u"Driver", drive.FilePath(u"\\a")));
  EnterSetup();

  QuestionRecord first = QuestionOn(VARIABLE_BOOT_ORDER), second = first;
  EXPECT_EQ(GetSpecialControlOptions(first)->variableIndex, VARIABLE_BOOT_OPTION_COUNT);
  BuildBootOptionOptions(first, 0);
  EXPECT_THAT(Choices(first), ElementsAre(Choice(u"Option 1 (66MB) ", 1), Choice(u"CD", 2), Choice(u"Disk", 3),
                                          Choice(u"Option 4 (66MB) ", 4), Choice(u"Disabled", M)));
  FindBootOption(1)->description = u"Renamed";
  BuildBootOptionOptions(second, 1);
  EXPECT_EQ(Choices(second)[0].first, u"Renamed");
  EXPECT_EQ(GetQuestionOptions(second).options[0].textId, GetQuestionOptions(first).options[0].textId);

  QuestionRecord drivers = QuestionOn(VARIABLE_DRIVER_ORDER), devices = QuestionOn(VARIABLE_LEGACY_DEV_ORDER);
  BuildDriverOptionOptions(drivers, 0);
  EXPECT_THAT(Choices(drivers), ElementsAre(Choice(u"Driver", 7), Choice(u"Disabled", M)));
  SelectLegacyGroup(1);
  BuildLegacyDeviceOptions(devices, 0);
  EXPECT_THAT(Choices(devices), ElementsAre(Choice(u"Disk", disk), Choice(u"Disabled", M)));
  EXPECT_EQ(GetQuestionVarOffset(devices), 8 + 6);
}

TEST_F(OrderEditing, LanguageQuestionMovesIntoOurPackage) {
  EnterSetup();
  QuestionRecord question = QuestionOn(VARIABLE_LANGUAGE);
  const std::u16string prompt = GetHiiString(question.hiiHandle, GetQuestionPromptId(question.opcode));
  BuildLanguageOptions(question);
  EXPECT_EQ(question.hiiHandle, SetupHiiHandle);
  EXPECT_EQ(GetHiiString(GetQuestionPromptId(question.opcode)), prompt);
  ASSERT_EQ(Choices(question).size(), Languages().table.size());
  EXPECT_EQ(Choices(question)[0], Choice(u"English", 0));

  // Another language question, whose prompt is another text, leaves the first one's prompt as it was.
  std::optional<QuestionRecord> other = CopyForListEntry(QuestionOn(VARIABLE_LANGUAGE), 0);
  ASSERT_TRUE(other);
  auto* otherOpcode = reinterpret_cast<EFI_IFR_QUESTION*>(const_cast<IfrOp*>(other->opcode));
  otherOpcode->Prompt = otherOpcode->Help;
  const std::u16string help = GetHiiString(other->hiiHandle, otherOpcode->Help);
  ASSERT_NE(help, prompt);
  BuildLanguageOptions(*other);
  EXPECT_EQ(GetHiiString(GetQuestionPromptId(other->opcode)), help);
  EXPECT_EQ(GetHiiString(GetQuestionPromptId(question.opcode)), prompt);
}

}  // namespace
