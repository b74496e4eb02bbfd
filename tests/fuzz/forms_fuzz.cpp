// Any bytes as another driver's forms and strings: parsed, evaluated, called back, saved, replaced and removed.
#include <cstdlib>

#include "engine/fixtures/forms_rig.h"
#include "engine/forms/conditions.h"
#include "engine/forms/hii_notifications.h"
#include "engine/forms/question_defaults.h"
#include "engine/forms/question_options.h"
#include "engine/setup_cleanup.h"
#include "engine/support/strings.h"

namespace {

constexpr size_t STORE_SIZE = 64;
constexpr size_t MAX_STRINGS = 16;

// Few mutations leave the scopes balanced, and the parser would turn all the others away at the door.
ifr::Ifr Balanced(ByteSpan bytes) {
  ifr::Ifr opcodes;
  size_t depth = 0;
  while (bytes.size() >= sizeof(IfrOp)) {
    const auto* op = reinterpret_cast<const IfrOp*>(bytes.data());
    if (op->Length < sizeof(IfrOp) || op->Length > bytes.size()) break;
    const bool isEnd = op->OpCode == EFI_IFR_END_OP;
    if (!isEnd || depth > 0) {
      sandbox::Append(opcodes, bytes.first(op->Length));
      depth += isEnd ? -1 : op->Scope;
    }
    bytes = bytes.subspan(op->Length);
  }
  for (; depth > 0; --depth) ifr::Put(opcodes, ifr::Op(EFI_IFR_END_OP));
  return opcodes;
}

// The second driver's strings: the usual three, then the same bytes as texts, each up to a null character. Name/value
// varstores take their names from them, and checks their messages.
std::vector<std::u16string> StringsOf(ByteSpan bytes) {
  std::vector<std::u16string> strings = {u"Prompt", u"Form set", u"Form"};
  for (size_t offset = 0; offset + sizeof(char16_t) <= bytes.size() && strings.size() < MAX_STRINGS;) {
    std::u16string text = Ucs2FromBytes(bytes.subspan(offset));
    offset += (text.size() + 1) * sizeof(char16_t);
    strings.push_back(std::move(text));
  }
  return strings;
}

void UseEveryQuestion() {
  ForEachLiveQuestion([](const QuestionRecord& question) {
    EvaluateControlCondition(question);
    GetQuestionOptions(question);
    if (question.HasFlag(QUESTION_FLAG_CALLBACK)) CallControlCallback(question, EFI_BROWSER_ACTION_CHANGED);
  });
  for (const PageRecord& page : CurrentTables().pages) {
    if (!page.questions.empty()) SetPageDefaultsById(*page.questions.front(), EFI_HII_DEFAULT_CLASS_MANUFACTURING);
    size_t steps = 0;
    for (uint16_t above = page.parentIndex; above != 0; above = GetPageByIndex(above)->parentIndex) {
      if (++steps > GetPageCount()) std::abort();
    }
  }
  CheckNoSubmitIf();
}

// Making the machine takes far longer than an input, and a new machine only forgets what the driver's lasting state
// had taken with `new`, so a rig for each input grew the process by some 10 KB an input. One rig serves them all, and
// each input unplugs the drivers that it added.
FormsRig& LastingRig() {
  static FormsRig* const rig = new FormsRig;
  return *rig;
}

void UnplugDrivers(FormsRig& rig) {
  for (FakeFormDriver& driver : rig.drivers) driver.Unplug();
  rig.drivers.clear();
  DiscardHiiNotifications();
  rig.machine.Nvram().ForgetAccesses();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FormsRig& rig = LastingRig();
  const ifr::List forms = {Balanced({data, size})};
  rig.AddDriver(SECOND_GUID, ifr::Ifr(data, data + size), StringsOf({data, size}));
  FakeFormDriver& driver = rig.AddForms(forms, sandbox::Bytes(STORE_SIZE, 1));
  rig.Open();
  UseEveryQuestion();
  rig.StoreAll();

  driver.ReplaceForms(rig.StoredFormSet(forms, STORE_SIZE));
  ProcessHiiNotifications();
  DrainHiiNotifications();
  UseEveryQuestion();
  driver.Remove();
  DrainHiiNotifications();
  SetupCleanup(EFI_SUCCESS);
  UnplugDrivers(rig);
  return 0;
}
