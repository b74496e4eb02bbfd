// Parsing and conditions must grow in step with the number of questions.
#include "bench/bench.h"
#include "engine/fixtures/forms_rig.h"
#include "engine/forms/conditions.h"
#include "engine/forms/form_parser.h"

namespace {

using namespace ifr;

constexpr u16 QUESTIONS_PER_FORM = 25;

// Every question depends on one in the last form, the worst place for a search.
double SecondsWith(u16 count, void (*work)()) {
  List forms;
  for (u16 id = 1; id <= count;) {
    const u16 formId = forms.size() + 1;
    List statements = {Goto(formId + 1)};
    for (u16 i = 0; i < QUESTIONS_PER_FORM; ++i, ++id) {
      const Ifr question = OneOf({id, u16(id - 1)}, 1, {Option(u8(0)), Option(u8(1), EFI_IFR_OPTION_DEFAULT)});
      statements.push_back(GrayOutIf({EqIdVal(count - i, 1)}, {question}));
    }
    forms.push_back(Form(formId, statements));
  }
  FormsRig rig;
  rig.AddForms(forms, sandbox::Bytes(count));
  rig.Open();
  return bench::Seconds(work);
}

double TenfoldCost(void (*work)()) { return SecondsWith(5000, work) / SecondsWith(500, work); }

const bench::Figure PARSING("parse_5000_vs_500_questions", 12, [] { return TenfoldCost([] { ParseHiiDatabase(); }); });

// Each reference is a binary search. A walk over all questions would make this about 100.
const bench::Figure CONDITIONS("conditions_5000_vs_500_questions", 20,
                               [] { return TenfoldCost([] { ForEachLiveQuestion(EvaluateControlCondition); }); });

}  // namespace
