#include "engine/forms/form_map.h"

#include <algorithm>

FormMap::FormMap(const IfrOp* formSet) {
  std::vector<const IfrOp*> forms;
  const IfrOp* end = IfrScopeEnd(formSet);
  for (const IfrOp* op = IfrNext(formSet); op && op < end; op = IsForm(op) ? IfrSkip(op) : IfrNext(op)) {
    if (!IsForm(op)) continue;
    numbersById_.emplace_back(FormIdOf(op), forms.size());
    forms.push_back(op);
  }
  std::ranges::sort(numbersById_);

  parents_.assign(forms.size(), ROOT);
  for (size_t i = 0; i < forms.size(); ++i) FollowRefs(forms[i], i, IfrAs<EFI_IFR_FORM_SET>(formSet)->Guid);
  BreakCycles();
}

std::optional<size_t> FormMap::Find(uint16_t formId) const {
  const auto after = std::ranges::upper_bound(numbersById_, std::pair(formId, SIZE_MAX));
  if (after == numbersById_.begin() || after[-1].first != formId) return std::nullopt;
  return after[-1].second;
}

void FormMap::FollowRefs(const IfrOp* form, size_t number, const EFI_GUID& formSetGuid) {
  for (const IfrOp* op : IfrScope(form)) {
    if (op->OpCode != EFI_IFR_REF_OP || !IfrAs<EFI_IFR_REF>(op)) continue;
    const auto* farRef = IfrAs<EFI_IFR_REF3>(op);
    if (farRef && EFI_GUID(farRef->FormSetId) != EFI_GUID{} && EFI_GUID(farRef->FormSetId) != formSetGuid) continue;
    const std::optional<size_t> target = Find(IfrAs<EFI_IFR_REF>(op)->FormId);
    if (target && *target != ROOT && *target != number) parents_[*target] = number;
  }
}

// Each walk up stops at the first form that any walk has seen, so every form is visited once.
void FormMap::BreakCycles() {
  constexpr size_t UNSEEN = ROOT;
  std::vector<size_t> seenFrom(parents_.size(), UNSEEN);
  for (size_t start = ROOT + 1; start < parents_.size(); ++start) {
    size_t form = start;
    for (; form != ROOT && seenFrom[form] == UNSEEN; form = parents_[form]) seenFrom[form] = start;
    if (seenFrom[form] == start) parents_[form] = ROOT;
  }
}
