#include "engine/forms/form_parser.h"

#include "engine/expressions/question_lookup.h"
#include "engine/forms/build_time_pages.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/forms/form_set_parser.h"
#include "engine/forms/hii_notifications.h"
#include "engine/forms/ref_targets.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/send_form_request.h"
#include "engine/hii/hii_protocols.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware.h"

namespace {

void CollectFormSets() {
  const std::vector<EFI_HII_HANDLE>& requested = CurrentSendForm().handles;
  for (const EFI_HII_HANDLE handle : requested.empty() ? ListHiiHandles() : requested) {
    if (FindFormSetByHandle(handle)) continue;
    if (Ref<IfrBuffer> package = ExportFormsPackage(handle)) AddFormSetRecord(handle, std::move(package));
  }
}

// Refresh events read the tables, and must not find them half built.
EFI_STATUS BuildWorkingCopy() {
  const ScopedTpl noRefreshEvents(TPL_CALLBACK);
  // The variables go first, so that their build-time indexes stay valid.
  SetupTables& tables = BeginWorkingCopy();
  tables.variables = BuildTimeSetupData().tables.variables;
  tables.formSets = BuildTimeSetupData().tables.formSets;
  CollectFormSets();
  const EFI_STATUS status = AdoptBuildTimePages();
  if (IsError(status)) return status;
  for (FormSetRecord& formSet : FormSetRecords()) {
    if (!formSet.parsed) formSet.counted = !IsError(ParseFormsPackage(formSet));
  }
  ResolveRefTargets();
  InvalidateQuestionIndex();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ParseHiiDatabase() {
  FreeDynamicPages();
  EFI_STATUS status = LocateHiiProtocols();
  if (!IsError(status)) status = RegisterHiiNotifications();
  if (IsError(status)) return status;

  status = BuildWorkingCopy();
  if (IsError(status)) return status;
  GrowValueArrays();
  PublishDynamicPageCount();
  return EFI_SUCCESS;
}

void FreeDynamicPages() {
  UnregisterHiiNotifications();
  CloseAllRefreshEvents();
  AbandonReplacement();
  InvalidateQuestionIndex();
  FormSetRecords().clear();
  DropWorkingCopy();
  // The next parse may give the indexes beyond the build-time variables to other varstores.
  for (ValueArray* values : {&Settings().cache, &Settings().standardDefaults, &Settings().manufacturingDefaults}) {
    if (values->size() > GetVariableCount()) values->resize(GetVariableCount());
  }
}
