// The forms of one form set, numbered in their order, and the tree that their REFs make of them.
#pragma once

#include <optional>
#include <vector>

#include "platform/uefi/ifr.h"

class FormMap {
 public:
  // Form 0, the first, is the root.
  static constexpr size_t ROOT = 0;

  explicit FormMap(const IfrOp* formSet);

  static bool IsForm(const IfrOp* op) { return op->OpCode == EFI_IFR_FORM_OP || op->OpCode == EFI_IFR_FORM_MAP_OP; }
  static uint16_t FormIdOf(const IfrOp* form) { return IfrAs<EFI_IFR_FORM_MAP>(form)->FormId; }

  // Of two forms with one id, the later.
  std::optional<size_t> Find(uint16_t formId) const;
  // The last other form that refers to this one, else the root. Following parents always ends at the root.
  size_t ParentOf(size_t form) const { return parents_[form]; }

 private:
  void FollowRefs(const IfrOp* form, size_t number, const EFI_GUID& formSetGuid);
  void BreakCycles();

  std::vector<std::pair<uint16_t, size_t>> numbersById_;  // sorted
  std::vector<size_t> parents_;
};
