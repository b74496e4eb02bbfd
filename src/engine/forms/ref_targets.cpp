#include "engine/forms/ref_targets.h"

#include <algorithm>

#include "engine/forms/form_sets.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"
#include "platform/byte_reader.h"

namespace {

bool IsForm(const PageRecord& page, const EFI_GUID& guid, uint16_t formId) {
  if (!page.IsLive() || page.formId != formId) return false;
  const FormSetGuidRecord* formSet = GetPageFormSet(page);
  return formSet && formSet->guid == guid;
}

std::optional<uint16_t> FindPageByDevicePath(EFI_HII_HANDLE handle, uint16_t pathId) {
  const std::optional<std::u16string> path = FindHiiString(handle, pathId);
  if (!path) return std::nullopt;
  for (size_t i = 0; const PageRecord* page = GetPageByIndex(i); ++i) {
    if (page->IsLive() && GetHiiHandleDevicePathText(page->hiiHandle) == path) return i;
  }
  return std::nullopt;
}

// A parent is never put below its own child: the walks up the tree would not end.
void AdoptPage(uint16_t child, uint16_t parent) {
  size_t steps = GetPageCount();
  for (uint16_t above = parent; above != 0; above = GetPageByIndex(above)->parentIndex) {
    if (above == child || above >= GetPageCount() || steps-- == 0) return;
  }
  GetPageByIndex(child)->parentIndex = parent;
}

// Two devices of one kind share their form set's GUID, so a target within the REF's own package list stands.
bool LeadsWithinPackage(const QuestionRecord& ref, const EFI_GUID& guid, uint16_t formId) {
  const PageRecord* target = GetPageByIndex(ref.targetPageIndex);
  return target && target->hiiHandle == ref.hiiHandle && IsForm(*target, guid, formId);
}

void ResolveByOpcode(const PageRecord& page, QuestionRecord& ref) {
  const auto& near = *IfrAs<EFI_IFR_REF2>(ref.opcode);
  ref.targetQuestionId = near.TargetQuestionId;
  if (const auto* byDevice = IfrAs<EFI_IFR_REF4>(ref.opcode); byDevice && byDevice->DevicePath != 0) {
    ref.targetPageIndex = FindPageByDevicePath(ref.hiiHandle, byDevice->DevicePath).value_or(page.pageIndex);
    return;
  }
  if (const auto* far = IfrAs<EFI_IFR_REF3>(ref.opcode); far && EFI_GUID(far->FormSetId) != EFI_GUID{}) {
    if (LeadsWithinPackage(ref, far->FormSetId, far->FormId)) return;
    if (const auto target = FindPageByFormSetGuid(far->FormSetId, far->FormId)) {
      ref.targetPageIndex = *target;
      return AdoptPage(*target, page.pageIndex);
    }
  }
  const FormSetGuidRecord* own = GetPageFormSet(page);
  if (!own || LeadsWithinPackage(ref, own->guid, near.FormId)) return;
  if (const auto target = FindPageByFormSetGuid(own->guid, near.FormId)) ref.targetPageIndex = *target;
}

void ResolveByValue(const PageRecord& page, QuestionRecord& ref) {
  const auto value = ReadAt<EFI_HII_REF>(ref.standardDefault, 0);
  std::optional<uint16_t> target;
  if (value.DevicePath != 0) {
    target = FindPageByDevicePath(ref.hiiHandle, value.DevicePath);
  } else if (EFI_GUID(value.FormSetGuid) != EFI_GUID{}) {
    target = FindPageByFormSetGuid(value.FormSetGuid, value.FormId);
  }
  const bool found = target && FindPageControlByQuestionId(*target, value.QuestionId);
  ref.targetPageIndex = found ? *target : page.pageIndex;
  ref.targetQuestionId = found ? value.QuestionId : ref.promptId;
}

void ResolveRefTarget(const PageRecord& page, QuestionRecord& ref) {
  if (!ref.opcode || ref.opcode->OpCode != EFI_IFR_REF_OP) return;
  if (IfrAs<EFI_IFR_REF2>(ref.opcode)) {
    ResolveByOpcode(page, ref);
  } else if (!IfrAs<EFI_IFR_REF>(ref.opcode)) {
    ResolveByValue(page, ref);
  }
}

}  // namespace

void ResolveRefTargets() {
  for (const PageRecord& page : CurrentTables().pages) {
    if (!page.IsLive()) continue;
    for (QuestionRecord* question : page.questions) ResolveRefTarget(page, *question);
  }
}

std::optional<uint16_t> FindPageByFormSetGuid(const EFI_GUID& guid, uint16_t formId) {
  for (size_t i = 0; const PageRecord* page = GetPageByIndex(i); ++i) {
    if (IsForm(*page, guid, formId)) return i;
  }
  return std::nullopt;
}
