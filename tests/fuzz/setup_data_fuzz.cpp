// Any bytes as the setup data of the driver's own file: read, and where it is taken, laid over the board's forms.
#include <cstdlib>

#include "engine/forms/conditions.h"
#include "engine/forms/defaults.h"
#include "engine/forms/question_options.h"
#include "engine/setup_cleanup.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "sandbox/lasting_machine.h"

namespace {

// Loading the driver takes as long as many inputs, so they share it.
void LoadDriverOnce() {
  static const bool loaded = [] {
    if (IsError(sandbox::LastingMachine().LoadDriver())) std::abort();
    return true;
  }();
  (void)loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadDriverOnce();
  std::optional<SetupData> parsed = ParseSetupDataHeader({data, size});
  if (!parsed) return 0;
  BuildTimeSetupData() = std::move(*parsed);
  if (!IsError(PrepareSetupData())) {
    ForEachLiveQuestion([](const QuestionRecord& question) {
      EvaluateControlCondition(question);
      GetQuestionOptions(question);
    });
  }
  SetupCleanup(EFI_SUCCESS);
  return 0;
}
