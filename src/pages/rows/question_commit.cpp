#include "pages/rows/question_commit.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/question_options.h"
#include "engine/forms/question_value.h"
#include "engine/hii/varstore.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/variables/variable_cache.h"
#include "gui/core/paint_manager.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/menu/page_lookup.h"
#include "pages/menu/setup_composer.h"
#include "pages/password/password_dialog.h"
#include "pages/rows/control_actions.h"
#include "pages/rows/question_values.h"
#include "platform/bytes.h"
#include "post/boot/order_editing.h"

namespace {

// A password's row shows whether one is set.
void RefreshPasswordRows() {
  if (Composer().IsAdvancedPageShown()) Composer().RefreshCurrentPage();
}

EFI_STATUS CallBackIfWanted(const QuestionRecord& question) {
  if (!question.HasFlag(QUESTION_FLAG_CALLBACK)) return EFI_SUCCESS;
  const EFI_STATUS status = CallControlCallback(question, EFI_BROWSER_ACTION_CHANGED);
  // Other drivers print their complaints on the text console, over our picture.
  const PageRecord* page = FindPageById(question.pageIndex);
  if (page && !IsBoardForm(*page, page->formId)) GetPaintManager().InvalidateScreen();
  return status;
}

// `value` is cut, or filled with zeroes, to the question's width.
EFI_STATUS WriteValue(const QuestionRecord& question, ByteSpan value) {
  std::vector<uint8_t> bytes(GetControlValueWidth(question));
  std::copy_n(value.begin(), std::min(value.size(), bytes.size()), bytes.begin());
  SaveControlValueBeforeCallback(&question);
  const EFI_STATUS status =
      WriteVariablePart(question.variableIndex, GetQuestionVarOffset(question), bytes.size(), bytes.data());
  if (IsError(status)) return status;
  if (const EFI_STATUS answer = CallBackIfWanted(question); IsError(answer)) return answer;
  if (question.HasFlag(QUESTION_FLAG_RESET_REQUIRED)) Settings().RequireReset();
  return EFI_SUCCESS;
}

void CommitDateTime(const QuestionRecord& question, const DateTimeValue& value) {
  EFI_TIME time = {};
  GetDateTimeValue(question, time);
  if (question.controlType == CONTROL_TYPE_DATE) {
    time.Year = value.year;
    time.Month = value.month;
    time.Day = value.day;
  } else {
    time.Hour = value.hour;
    time.Minute = value.minute;
    time.Second = value.second;
  }
  SaveControlValueBeforeCallback(&question);
  if (!IsError(SetDateTimeValue(question, time)) && IsStoredInVariable(question)) CallBackIfWanted(question);
}

void DeleteOption(const QuestionRecord& deleteList, uint16_t number) {
  if (deleteList.variableIndex == VARIABLE_DELETE_BOOT_OPTION) {
    DeleteBootOption(number);
  } else {
    DeleteDriverOption(number);
  }
  Composer().SyncShownPageRows();
}

void CommitOption(const QuestionRecord& question, uint32_t index) {
  const std::vector<QuestionOption> options = GetQuestionOptions(question).options;
  if (index >= options.size() || IsError(WriteValue(question, BytesOf(options[index].value)))) return;
  if (IsDeleteList(question) && index != 0) DeleteOption(question, static_cast<uint16_t>(options[index].value));
  if (question.variableIndex == VARIABLE_LANGUAGE) RefreshMainPageTrees();
}

void CommitValue(const QuestionRecord& question, const WidgetEvent& event) {
  const TypedValue value = event.Value() ? *event.Value() : TypedValue::Number(event.Number().value_or(0));
  const uint64_t number = value.AsNumber();
  switch (question.controlType) {
    case CONTROL_TYPE_DATE:
    case CONTROL_TYPE_TIME: return CommitDateTime(question, value.AsDateTime());
    case CONTROL_TYPE_POPUP: return CommitOption(question, static_cast<uint32_t>(number));
    default: WriteValue(question, value.IsText() ? BytesIn(value.AsText()) : BytesOf(number));
  }
}

void FollowLink(QuestionRecord& question) {
  const bool handled = HandleControlAction(question);
  if (question.targetPageIndex == NO_TARGET_PAGE) {
    // A list entry's action, such as a repair, may have changed what the entries say.
    if (!handled) Composer().SyncShownPageRows();
    return;
  }
  SaveControlValueBeforeCallback(nullptr);
  if (question.HasFlag(QUESTION_FLAG_CALLBACK)) {
    const EFI_STATUS status = CallControlCallback(question, EFI_BROWSER_ACTION_CHANGED);
    if (IsError(status) && status != EFI_UNSUPPORTED) return Composer().ShowAdvancedPageById(question.pageIndex);
  } else if (handled) {
    return;
  }
  Composer().GoToLinkedPage(question.pageIndex, question.targetPageIndex);
}

}  // namespace

void CommitQuestion(const QuestionRecord& question, MenuItem& item, const WidgetEvent& event) {
  // A date or time editor that was cancelled brings no value.
  if (event.HasExtra()) CommitValue(question, event);
  if (item.node) item.node->MarkDirty(DIRTY_FILL);
  Composer().RefreshCurrentPage();
}

void ActivateQuestion(QuestionRecord& question) {
  if (question.controlType == CONTROL_TYPE_SUBMENU) return FollowLink(question);
  if (question.controlType == CONTROL_TYPE_PASSWORD) return OpenPasswordDialog(question, RefreshPasswordRows);
  RouteActionQuestionConfig(question);
  SaveControlValueBeforeCallback(nullptr);
  CallBackIfWanted(question);
  Composer().RefreshCurrentPage();
}
