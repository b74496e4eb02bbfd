#include "post/text_view/text_application.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_pages.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/hii_notifications.h"
#include "engine/forms/question_value.h"
#include "engine/hii/callback_context.h"
#include "engine/setup_data/setup_data.h"
#include "post/dialogs/text_popup_edit.h"
#include "post/text/text_screen.h"
#include "post/text_view/hot_keys.h"
#include "post/text_view/menu_bar_control.h"
#include "post/text_view/view_actions.h"

namespace {

std::unique_ptr<TextApplication> view;

}  // namespace

EFI_STATUS CreateTextView() {
  view.reset();
  view = std::make_unique<TextApplication>();
  const EFI_STATUS status = view->Initialize();
  if (IsError(status)) view.reset();
  return status;
}

TextApplication* TextView() { return view.get(); }
TextPage* CurrentTextPage() { return view ? &view->CurrentPage() : nullptr; }

TextControl* FindFrameControlObject(ControlType type, EFI_HII_HANDLE hiiHandle, uint16_t questionId) {
  if (!view) return nullptr;
  for (const auto& control : view->CurrentPage().MainFrame().Controls()) {
    const QuestionRecord& question = control->Question();
    if (question.controlType == type && question.hiiHandle == hiiHandle && question.questionId == questionId) {
      return control.get();
    }
  }
  return nullptr;
}

TextApplication::TextApplication() {
  Links.setupView = this;
  Links.formPages = this;
}

TextApplication::~TextApplication() {
  Links.setupView = nullptr;
  Links.formPages = nullptr;
}

void TextApplication::Destroy() { view.reset(); }

EFI_STATUS TextApplication::Initialize() {
  if (IsError(input_.Status())) return input_.Status();
  const std::vector<uint16_t> topLevel = ListTopLevelPages();
  if (topLevel.empty()) return EFI_OUT_OF_RESOURCES;
  AddMissingPages();
  Links.pages->UpdateSetupTitleStrings();
  hotObjects_ = CreateHotKeysAndClicks();
  ShowPage(topLevel.front());
  return EFI_SUCCESS;
}

EFI_STATUS TextApplication::AddPage(const PageRecord* record) {
  pages_.push_back(record ? std::make_unique<TextPage>(record->pageIndex) : nullptr);
  return EFI_SUCCESS;
}

void TextApplication::AddMissingPages() {
  while (pages_.size() < GetPageCount()) AddPage(GetPageByIndex(pages_.size()));
}

TextPage& TextApplication::CurrentPage() {
  AddMissingPages();
  if (!pages_[Browsing().currentPage])
    pages_[Browsing().currentPage] = std::make_unique<TextPage>(Browsing().currentPage);
  return *pages_[Browsing().currentPage];
}

void TextApplication::ShowPage(uint16_t pageIndex, uint16_t focusQuestionId, uint32_t redrawLevel) {
  const bool returning = history_.Contains(pageIndex);
  if (IsError(history_.SwitchPage(Browsing().currentPage, pageIndex))) return;
  Browsing().currentPage = pageIndex;
  // A page that is entered lists what there is now; one that is returned to keeps its focus.
  if (!returning) CurrentPage().Invalidate(focusQuestionId);
  redraw_ = true;
  redrawLevel_ = redrawLevel;
}

bool TextApplication::GoBack() {
  const uint16_t parent =
      history_.GetParentPage(Browsing().currentPage).value_or(GetPageByIndex(Browsing().currentPage)->parentIndex);
  if (parent != 0) ShowPage(parent);
  return parent != 0;
}

void TextApplication::Run() {
  for (exit_ = false; !exit_;) {
    if (std::exchange(redraw_, false)) {
      CurrentPage().Draw();
      FlushTextScreen();
    }
    if (ActionRecord* action = input_.NextAction()) Dispatch(*action);
    if (HiiNotificationsPending() && !IsFocusedControlEditing(CurrentPage())) {
      ProcessHiiNotifications();
      DrainHiiNotifications();
    }
  }
}

void TextApplication::Dispatch(ActionRecord& action) {
  // Even a key that nobody claims may have scrolled the help.
  if (action.kind != ActionKind::Timer) redraw_ = true;
  if (!IsError(CurrentPage().ProcessAction(action)) || !IsError(ProcessAction(action))) redraw_ = true;
}

EFI_STATUS TextApplication::ProcessAction(ActionRecord& action) {
  for (const auto& object : hotObjects_) {
    if (!IsError(object->ProcessAction(action))) return EFI_SUCCESS;
  }
  return action.IsKey() && IsModifierKey(action.key) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS TextApplication::HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  EFI_STATUS status = EFI_SUCCESS;
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET: RunTextExitAction(EXIT_DISCARD_AND_RESET); break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT: RunTextExitAction(EXIT_SAVE_AND_EXIT); break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT: RunTextExitAction(EXIT_DISCARD_AND_EXIT); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY: status = SubmitPageValues(Browsing().currentPage); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      FormCallbacks().applied = true;
      status = DiscardPageValues(Browsing().currentPage);
      break;
    default: break;
  }
  const bool leaves =
      request == EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT || request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
  if (leaves && !IsError(status)) GoBack();
  return status;
}

void TextApplication::RebindPageNodes() { BuildPageContent(0, static_cast<uint16_t>(pages_.size())); }

void TextApplication::BuildPageContent(uint16_t firstPage, uint16_t endPage) {
  for (size_t index = firstPage; index < endPage && index < pages_.size(); ++index) {
    if (pages_[index]) pages_[index]->Invalidate();
  }
  redraw_ = true;
}
