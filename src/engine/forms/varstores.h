// Maps a form set's varstores, and the questions that use them, onto the variables of the working copy.
#pragma once

#include <string>
#include <vector>

#include "engine/forms/form_sets.h"

class VarStoreMap {
 public:
  explicit VarStoreMap(FormSetRecord& formSet);

  static bool IsVarStore(const IfrOp* op);
  void AddVarStore(const IfrOp* op);

  // Gives the question its variable. A question that has no place in any varstore is kept apart from them all.
  void BindQuestion(QuestionRecord& question);
  // Only the second half of that, for a build-time record that has been pointed at its opcode.
  void KeepApartIfUnstored(QuestionRecord& question);

 private:
  struct VarStore {
    uint16_t id = 0;
    // Nothing when the questions name their values: each of those is then a variable of its own, like `pattern`.
    std::optional<uint32_t> variableIndex;
    VariableRecord pattern;
  };

  std::optional<uint32_t> GetQuestionVariableIndex(const IfrOp* op, size_t width);
  std::optional<uint32_t> FindOrAddNamedValue(const VariableRecord& pattern, const IfrOp* op, size_t width);
  void KeepApart(QuestionRecord& question, size_t width);

  FormSetRecord& formSet_;
  std::vector<VarStore> varStores_;
  size_t earlierSlots_;  // how many of the form set's unstored values an earlier package left; those are sorted
};

// Makes sure that there is a variable "Setup", or "setup", with the form set's GUID.
void EnsureSetupVariable(const EFI_GUID& formSetGuid);
