// A page keeps its rows and their widgets from one visit to the next, and builds them again as soon as a list that it
// shows has changed.
#include <functional>

#include "engine/fixtures/forms_rig.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "engine/variables/variable_cache.h"
#include "pages/favorites/favorite_list.h"
#include "pages/rows/question_values.h"
#include "pages/setup_rig.h"
#include "platform/byte_reader.h"
#include "post/boot/boot_options.h"

namespace {

using sandbox::Bytes;

constexpr char16_t ASSET_TAG[] = u"Asset Tag";
constexpr char16_t LANGUAGE[] = u"System Language";
constexpr char16_t TUNER[] = u"Overclock Tuner";
// A load option: its attributes and the length of its path come before its description.
constexpr size_t DESCRIPTION_OFFSET = sizeof(uint32_t) + sizeof(uint16_t);

const QuestionRecord& QuestionOf(std::u16string_view prompt) {
  for (const QuestionRecord& question : CurrentTables().controls) {
    if (question.opcode && GetQuestionPrompt(question) == prompt) return question;
  }
  ADD_FAILURE() << "no question with that prompt";
  return CurrentTables().controls.front();
}

class RowsRig : public SetupRig {
 public:
  RowsRig() {
    machine.AddDrive(sandbox::Bus::USB).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", machine.AddProgram("stick", [](auto&) {
      return EFI_SUCCESS;
    }));
  }

  // The row of that prompt, held so that no other row can take its place.
  Ref<CElement> Row(std::u16string_view prompt) {
    CElement* label = Find(prompt);
    EXPECT_TRUE(label) << "no row shows that";
    return label ? label->GetParent() : nullptr;
  }

  // Another copy of the first boot option, under that number and description. The boot manager reads its options
  // again, and the cache its counts, as when setup readies a boot from its menu.
  void CopyFirstBootOption(uint16_t number, std::u16string description) {
    const Bytes order = *machine.Nvram().Get(u"BootOrder", EFI_GLOBAL_VARIABLE);
    const std::u16string first = Format(u"Boot%04X", ReadAt<uint16_t>(order, 0));
    Bytes option = *machine.Nvram().Get(first, EFI_GLOBAL_VARIABLE);
    size_t end = DESCRIPTION_OFFSET;
    while (ReadAt<char16_t>(option, end) != u'\0') end += sizeof(char16_t);
    description += u'\0';
    option.erase(option.begin() + DESCRIPTION_OFFSET, option.begin() + end + sizeof(char16_t));
    option.insert(option.begin() + DESCRIPTION_OFFSET, BytesIn(description).begin(), BytesIn(description).end());
    machine.Nvram().Set(Format(u"Boot%04X", number), EFI_GLOBAL_VARIABLE, option);
    Bytes newOrder = order;
    if (number != ReadAt<uint16_t>(order, 0)) newOrder.insert(newOrder.end(), {uint8_t(number), uint8_t(number >> 8)});
    machine.Nvram().Set(u"BootOrder", EFI_GLOBAL_VARIABLE, newOrder);
    machine.Run([] {
      LoadBootOptions();
      LoadVariableCache();
    });
  }

  uint16_t FirstBootNumber() { return ReadAt<uint16_t>(*machine.Nvram().Get(u"BootOrder", EFI_GLOBAL_VARIABLE), 0); }

  // The platform offers only the first `count` of the languages that it began with, and they are read again.
  void OfferLanguages(size_t count) {
    std::string list;
    for (size_t i = 0; i < count; ++i) list += (i ? ";" : "") + FirstLanguages().at(i).code;
    machine.Run([&] {
      WriteNvram(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, VARIABLE_BS_RT, BytesIn(list));
      InitPlatformLanguage();
    });
  }

  // Whether the language row's choices include the last of the languages that the platform began with.
  bool OffersLastLanguage() {
    const std::u16string last = FirstLanguages().back().name;
    Click(Languages().table[*FindLanguage(CurrentLanguage())].name);
    const bool shown = Shows(last);
    Press(sandbox::key::ESC);
    return shown;
  }

  const std::vector<Language>& FirstLanguages() {
    if (first_.empty()) first_ = Languages().table;
    return first_;
  }

 private:
  std::vector<Language> first_;
};

TEST(KeptRows, AReturnToMainKeepsItsWidgetsAndShowsWhatChangedMeanwhile) {
  RowsRig rig;
  rig.OpenSetup();
  const Ref<CElement> language = rig.Row(LANGUAGE), tag = rig.Row(ASSET_TAG);
  rig.OpenTab(u"Exit");
  // As a driver's callback or a load of the defaults would.
  const QuestionRecord& assetTag = QuestionOf(ASSET_TAG);
  const std::u16string text = u"kept";
  rig.machine.Run([&] {
    WriteVariablePart(assetTag.variableIndex, GetQuestionVarOffset(assetTag), BytesIn(text).size(), text.data());
  });
  rig.OpenTab(u"Main");
  EXPECT_EQ(rig.Row(LANGUAGE), language);
  EXPECT_EQ(rig.Row(ASSET_TAG), tag);
  EXPECT_EQ(rig.ValueOf(ASSET_TAG), text);

  rig.Focus(ASSET_TAG);
  rig.OpenTab(u"Exit");
  rig.OpenTab(u"Main");
  EXPECT_EQ(rig.FocusedText(), ASSET_TAG) << "the focus comes back to the row it left";
}

// Each change is made while another tab is shown, after `before` if there is one.
struct ListChange {
  const char* name;
  const char16_t* tab;
  std::function<void(RowsRig&)> change;
  std::function<bool(RowsRig&)> shows;
  std::function<void(RowsRig&)> before = nullptr;
};

const ListChange LIST_CHANGES[] = {
    {"a boot option added", u"Boot", [](RowsRig& rig) { rig.CopyFirstBootOption(0x0D, u"Added"); },
     [](RowsRig& rig) { return rig.Shows(u"Added"); }},
    {"a boot option renamed", u"Boot", [](RowsRig& rig) { rig.CopyFirstBootOption(rig.FirstBootNumber(), u"Renamed"); },
     // The override list reads the names as it is shown; the order list's choices are made with the rows.
     [](RowsRig& rig) { return rig.ValueOf(u"Boot Option #1").starts_with(u"Renamed"); }},
    {"a favourite added", u"My Favorites", [](RowsRig&) { AddFavorite(QuestionOf(ASSET_TAG)); },
     [](RowsRig& rig) { return rig.Shows(ASSET_TAG); }},
    {"a favourite removed", u"My Favorites", [](RowsRig&) { RemoveFavorite(QuestionOf(TUNER)); },
     [](RowsRig& rig) { return !rig.Shows(TUNER); }},
    {"a language withdrawn", u"Main", [](RowsRig& rig) { rig.OfferLanguages(rig.FirstLanguages().size() - 1); },
     [](RowsRig& rig) { return !rig.OffersLastLanguage(); }},
    {"a language added", u"Main", [](RowsRig& rig) { rig.OfferLanguages(rig.FirstLanguages().size()); },
     [](RowsRig& rig) { return rig.OffersLastLanguage(); },
     [](RowsRig& rig) { rig.OfferLanguages(rig.FirstLanguages().size() - 1); }},
};

TEST(KeptRows, AChangedListShowsOnTheFirstReturn) {
  for (const ListChange& list : LIST_CHANGES) {
    SCOPED_TRACE(list.name);
    RowsRig rig;
    rig.OpenSetup();
    rig.OpenTab(u"Exit");
    if (list.before) list.before(rig);
    rig.OpenTab(list.tab);
    EXPECT_FALSE(list.shows(rig)) << "the change shows before it was made";
    rig.OpenTab(u"Exit");
    list.change(rig);
    rig.OpenTab(list.tab);
    EXPECT_TRUE(list.shows(rig));
  }
}

// The titles of other drivers' forms are read as they are shown, but whether two of them agree, and so need their
// adapters' addresses, is settled when the rows are built.
TEST(KeptRows, AnotherDriversReplacedFormsShowOnTheFirstReturn) {
  using namespace ifr;
  RowsRig rig;
  rig.machine.LoadDriver();
  const auto forms = [](const EFI_GUID& guid, u16 title) {
    const List inside = {VarStore(1, guid, "Config", 1), Form(1, {Numeric({.id = 1, .offset = 0})})};
    return Scope(Op(EFI_IFR_FORM_SET_OP, guid, title, u16(0), u8(1), EFI_HII_PLATFORM_SETUP_FORMSET_GUID), inside);
  };
  const std::vector<std::u16string> strings = {u"One", u"Adapter", u"Port"};
  FakeFormDriver first(rig.machine, FIRST_GUID, forms(FIRST_GUID, FORM_SET_TITLE), strings, {0x52, 0x54, 0, 0, 0, 1});
  FakeFormDriver second(rig.machine, SECOND_GUID, forms(SECOND_GUID, FORM_SET_TITLE), strings,
                        {0x52, 0x54, 0, 0, 0, 2});
  rig.StartSetup();
  rig.OpenTab(u"Advanced");
  EXPECT_TRUE(rig.Find(u"Adapter (52:54:00:00:00:01)"));
  rig.OpenTab(u"Main");
  second.ReplaceForms(forms(SECOND_GUID, FORM_TITLE));
  rig.Settle();
  rig.OpenTab(u"Advanced");
  EXPECT_TRUE(rig.Find(u"Port"));
  EXPECT_TRUE(rig.Find(u"Adapter")) << "no other title is the same";
}

// A driver may rename its form with its strings alone, which replaces no form.
TEST(KeptRows, AnotherDriversRenamedFormShowsOnTheFirstReturn) {
  using namespace ifr;
  RowsRig rig;
  rig.machine.LoadDriver();
  const auto forms = [](const EFI_GUID& guid) {
    const List inside = {VarStore(1, guid, "Config", 1), Form(1, {Numeric({.id = 1, .offset = 0})})};
    return Scope(Op(EFI_IFR_FORM_SET_OP, guid, FORM_SET_TITLE, u16(0), u8(1), EFI_HII_PLATFORM_SETUP_FORMSET_GUID),
                 inside);
  };
  const std::vector<std::u16string> strings = {u"One", u"Adapter", u"Port"};
  FakeFormDriver first(rig.machine, FIRST_GUID, forms(FIRST_GUID), strings, {0x52, 0x54, 0, 0, 0, 1});
  FakeFormDriver second(rig.machine, SECOND_GUID, forms(SECOND_GUID), strings, {0x52, 0x54, 0, 0, 0, 2});
  rig.StartSetup();
  rig.OpenTab(u"Advanced");
  EXPECT_TRUE(rig.Find(u"Adapter (52:54:00:00:00:02)"));
  rig.OpenTab(u"Main");
  SetHiiString(second.handle, FORM_SET_TITLE, "en-US", u"Bridge");
  rig.Settle();
  rig.OpenTab(u"Advanced");
  EXPECT_TRUE(rig.Find(u"Bridge"));
  EXPECT_TRUE(rig.Find(u"Adapter")) << "no other title is the same";
}

}  // namespace
