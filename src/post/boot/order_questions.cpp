#include "post/boot/order_questions.h"

#include <algorithm>

#include "engine/forms/form_strings.h"
#include "engine/forms/question_options.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/setup_data/question_ifr.h"
#include "platform/byte_writer.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "post/boot/legacy_groups.h"
#include "post/layer_functions.h"
#include "strings/engine.h"

namespace {

constexpr size_t NONE_SELECTED = ~size_t{0};

struct Choice {
  std::u16string text;
  uint16_t value;
};

// The HII database never gives a string's room back, and a page builds one question per position each time it is
// shown, so the ids are used again.
class ChoiceStrings {
 public:
  uint16_t IdOf(EFI_HII_HANDLE package, const Choice& choice) {
    if (package != package_) ids_.clear();
    package_ = package;
    const auto known = std::ranges::find(ids_, choice.value, &Entry::value);
    // The package may have been replaced, and the id have become someone else's.
    if (known != ids_.end() && FindHiiString(package, known->id) == known->text) {
      if (known->text != choice.text) SetStringInAllLanguages(package, known->id, known->text = choice.text);
      return known->id;
    }
    if (known != ids_.end()) ids_.erase(known);
    const uint16_t id = AddStringAllLanguages(package, choice.text);
    if (id != INVALID_STRING_ID) ids_.push_back({choice.value, id, choice.text});
    return id;
  }

 private:
  struct Entry {
    uint16_t value;
    uint16_t id;
    std::u16string text;
  };

  EFI_HII_HANDLE package_ = nullptr;
  std::vector<Entry> ids_;
};

ChoiceStrings bootStrings, driverStrings, legacyStrings;

// Gives the record its own IFR with these options. Returns that copy's question opcode, or null.
EFI_IFR_QUESTION* ReplaceOptions(QuestionRecord& question, const std::vector<QuestionOption>& options,
                                 size_t selected) {
  if (!IfrAs<EFI_IFR_QUESTION>(question.opcode)) return nullptr;
  const MutableByteSpan ifr = CloneControlIfr(options.size(), question);
  if (ifr.empty()) return nullptr;

  constexpr uint8_t OPTION_SIZE = sizeof(EFI_IFR_ONE_OF_OPTION) + sizeof(uint16_t);
  ByteWriter scope;
  for (size_t i = 0; i < options.size(); ++i) {
    const uint8_t flags = EFI_IFR_TYPE_NUM_SIZE_16 | (i == selected ? EFI_IFR_OPTION_DEFAULT : 0);
    scope.Write(EFI_IFR_ONE_OF_OPTION{
        {EFI_IFR_ONE_OF_OPTION_OP, OPTION_SIZE, 0}, options[i].textId, flags, EFI_IFR_TYPE_NUM_SIZE_16});
    scope.Write(static_cast<uint16_t>(options[i].value));
  }
  scope.Write(IfrOp{EFI_IFR_END_OP, sizeof(IfrOp), 0});

  auto* opcode = reinterpret_cast<EFI_IFR_QUESTION*>(ifr.data());
  opcode->Header.Scope = 1;
  std::ranges::copy(scope.Bytes(), ifr.begin() + opcode->Header.Length);
  question.helpId = GetQuestionHelpId(question.opcode);
  return opcode;
}

EFI_IFR_QUESTION* BuildOrderOptions(QuestionRecord& question, std::vector<Choice> choices, uint16_t marker,
                                    size_t selected, ChoiceStrings& strings) {
  choices.push_back({GetHiiString(STR_DISABLED), marker});
  std::vector<QuestionOption> options;
  for (const Choice& choice : choices) options.push_back({strings.IdOf(question.hiiHandle, choice), choice.value});
  return ReplaceOptions(question, options, selected);
}

std::vector<Choice> ChoicesOf(const std::vector<BootOption>& list) {
  std::vector<Choice> choices;
  for (const BootOption& option : list) choices.push_back({GetBootOptionDescription(option), option.number});
  return choices;
}

// The strings of ours that hold copies of other packages' texts. Each text has one, as rows that are kept from an
// earlier build still show theirs.
struct TextCopy {
  EFI_HII_HANDLE package;
  uint16_t id;
  uint16_t copy;
};
std::vector<TextCopy> textCopies;

// A text of the question's package as a string of our own, in each language.
uint16_t CopyToOwnPackage(EFI_HII_HANDLE package, uint16_t id) {
  auto known =
      std::ranges::find_if(textCopies, [&](const TextCopy& each) { return each.package == package && each.id == id; });
  if (known == textCopies.end()) {
    const uint16_t copy = AddStringAllLanguages(SetupHiiHandle, GetHiiString(package, id));
    if (copy == INVALID_STRING_ID) return copy;
    known = textCopies.insert(textCopies.end(), {package, id, copy});
  }
  for (const Language& language : Languages().table) {
    const std::u16string text = GetHiiString(package, id, language.code);
    if (text != GetHiiString(SetupHiiHandle, known->copy, language.code))
      SetHiiString(SetupHiiHandle, known->copy, language.code, text);
  }
  return known->copy;
}

}  // namespace

void BuildBootOptionOptions(QuestionRecord& question, size_t selected) {
  BuildOrderOptions(question, ChoicesOf(CurrentBootManager().bootOptions), CurrentBootManager().bootDisabledMarker,
                    selected, bootStrings);
}

void BuildDriverOptionOptions(QuestionRecord& question, size_t selected) {
  BuildOrderOptions(question, ChoicesOf(CurrentBootManager().driverOptions), CurrentBootManager().driverDisabledMarker,
                    selected, driverStrings);
}

void BuildLegacyDeviceOptions(QuestionRecord& question, size_t selected) {
  const BootOption* option = CurrentLegacyGroup();
  const auto group = option ? GetCachedLegacyGroup(*option) : std::nullopt;
  if (!group) return;
  std::vector<Choice> choices;
  for (const LegacyDeviceRecord& device : option->devices) choices.push_back({device.name, device.bbsIndex});
  EFI_IFR_QUESTION* opcode =
      BuildOrderOptions(question, std::move(choices), CurrentBootManager().bootDisabledMarker, selected, legacyStrings);
  if (opcode && opcode->Header.OpCode == EFI_IFR_ONE_OF_OP) opcode->VarStoreInfo += group->EntriesOffset();
}

void BuildLanguageOptions(QuestionRecord& question) {
  std::vector<QuestionOption> options;
  for (const Language& language : Languages().table) {
    options.push_back({SetStringInAllLanguages(SetupHiiHandle, language.nameId, language.name), options.size()});
  }
  EFI_IFR_QUESTION* opcode = ReplaceOptions(question, options, NONE_SELECTED);
  if (!opcode) return;
  question.promptId = opcode->Prompt = CopyToOwnPackage(question.hiiHandle, opcode->Prompt);
  question.helpId = opcode->Help = CopyToOwnPackage(question.hiiHandle, opcode->Help);
  question.hiiHandle = SetupHiiHandle;
}

std::optional<SpecialCondition> GetSpecialControlOptions(const QuestionRecord& question) {
  return FindConditionControlData(question);
}
