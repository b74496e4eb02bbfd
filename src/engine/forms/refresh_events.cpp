#include "engine/forms/refresh_events.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/question_value.h"
#include "platform/firmware.h"

namespace {

struct RefreshEvent {
  EFI_EVENT event;
  EFI_HII_HANDLE handle;
};
std::vector<RefreshEvent> refreshEvents;

void EFIAPI OnRefreshEvent(EFI_EVENT, void* context) {
  const auto& question = *static_cast<const QuestionRecord*>(context);
  ReadControlValue(question);
  if (question.HasFlag(QUESTION_FLAG_CALLBACK)) CallBackRefreshedControl(question);
}

}  // namespace

EFI_STATUS CreateRefreshEvent(const QuestionRecord& question) {
  const auto* refreshId = IfrAs<EFI_IFR_REFRESH_ID>(FindInIfrScope(question.opcode, EFI_IFR_REFRESH_ID_OP));
  if (!refreshId) return EFI_UNSUPPORTED;
  const EFI_GUID group = refreshId->RefreshEventGroupId;
  EFI_EVENT event = nullptr;
  if (IsError(BootServices()->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnRefreshEvent,
                                            const_cast<QuestionRecord*>(&question), &group, &event))) {
    return EFI_UNSUPPORTED;
  }
  refreshEvents.push_back({event, question.hiiHandle});
  return EFI_SUCCESS;
}

void CloseRefreshEvents(EFI_HII_HANDLE handle) {
  std::erase_if(refreshEvents, [handle](const RefreshEvent& entry) {
    return entry.handle == handle && !IsError(BootServices()->CloseEvent(entry.event));
  });
}

void CloseAllRefreshEvents() {
  for (const RefreshEvent& entry : std::exchange(refreshEvents, {})) BootServices()->CloseEvent(entry.event);
}
