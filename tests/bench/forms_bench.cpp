// Parsing and conditions must grow in step with the number of questions.
#include <benchmark/benchmark.h>

#include "engine/fixtures/forms_rig.h"
#include "engine/forms/conditions.h"
#include "engine/forms/form_parser.h"

namespace {

using namespace ifr;

constexpr u16 QUESTIONS_PER_FORM = 25;

// Every question depends on one in the last form, the worst place for a search.
void AddQuestions(FormsRig& rig, u16 count) {
  List forms;
  for (u16 id = 1; id <= count;) {
    const u16 formId = forms.size() + 1;
    List statements = {Goto(formId + 1)};
    for (u16 i = 0; i < QUESTIONS_PER_FORM; ++i, ++id) {
      statements.push_back(
          GrayOutIf({EqIdVal(count - i, 1)},
                    {OneOf({id, u16(id - 1)}, 1, {Option(u8(0)), Option(u8(1), EFI_IFR_OPTION_DEFAULT)})}));
    }
    forms.push_back(Form(formId, statements));
  }
  rig.AddForms(forms, sandbox::Bytes(count));
  rig.Open();
}

void ParseForms(benchmark::State& state) {
  FormsRig rig;
  AddQuestions(rig, state.range(0));
  for (auto _ : state) ParseHiiDatabase();
}
BENCHMARK(ParseForms)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void EvaluateAllConditions(benchmark::State& state) {
  FormsRig rig;
  AddQuestions(rig, state.range(0));
  for (auto _ : state) ForEachLiveQuestion(EvaluateControlCondition);
}
BENCHMARK(EvaluateAllConditions)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
