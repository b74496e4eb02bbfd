#include "post/text_view/text_page.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/condition_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "post/post_pages.h"
#include "post/post_session.h"
#include "post/text/text_screen.h"
#include "post/text_view/control_map.h"
#include "post/text_view/list_controls.h"
#include "post/text_view/text_application.h"
#include "strings/text_view.h"

namespace {

// The ground of the three middle frames, and the lines between them.
void DrawBackdrop() {
  const FrameLayoutEntry& main = FrameLayoutOf(FRAME_MAIN);
  const FrameLayoutEntry& legend = FrameLayoutOf(FRAME_NAV_HELP);
  const uint8_t attribute = main.foreground | main.background;
  const size_t divider = main.left + main.width;
  const size_t width = FrameLayoutOf(FRAME_STATUS).width;
  for (size_t row = main.top - 1; row < FrameLayoutOf(FRAME_STATUS).top; ++row) {
    const bool aboveLegend = row + 1 == legend.top;
    DrawRepeated(0, row, width, u' ', attribute);
    DrawRepeated(divider, row, 1, aboveLegend ? BOX_TEE_RIGHT : BOX_VERTICAL, attribute);
    if (aboveLegend) DrawRepeated(divider + 1, row, width - divider - 1, BOX_HORIZONTAL, attribute);
  }
}

bool IsFunctionKey(const KeyCodeData& key) {
  return std::ranges::any_of(CurrentPost().pages->GuiHotKeyTable(), [&](const GuiHotKey& row) {
    return MatchKey(key, row.scanCode, row.character, row.shiftState);
  });
}

}  // namespace

TextPage::TextPage(uint16_t pageIndex) : pageIndex_(pageIndex) {
  for (const FrameLayoutEntry& layout : FrameLayout()) {
    TextFrame& frame = frames_.emplace_back(layout);
    switch (layout.type) {
      case FRAME_MAIN: main_ = &frame; break;
      case FRAME_MENU:
        frame.Fill(CreateMenuBar(), layout.width);
        menuBar_ = static_cast<MenuBarControl*>(frame.Controls().back().get());
        break;
      case FRAME_TITLE: title_ = AddMemo(frame); break;
      case FRAME_HELP: help_ = AddMemo(frame); break;
      case FRAME_NAV_HELP: legend_ = AddMemo(frame); break;
      case FRAME_STATUS: status_ = AddMemo(frame); break;
    }
  }
}

TextMemo* TextPage::AddMemo(TextFrame& frame) {
  const FrameLayoutEntry& layout = frame.Layout();
  auto memo = std::make_unique<TextMemo>();
  TextMemo* result = memo.get();
  if (layout.type == FRAME_TITLE || layout.type == FRAME_STATUS) memo->SetMemoStyle(TextAlignment::Centre);
  if (layout.type == FRAME_HELP) memo->EnableScrolling();
  frame.Fill(std::move(memo), layout.type == FRAME_HELP ? layout.width - 1 : layout.width);
  return result;
}

void TextPage::Invalidate(uint16_t focusQuestionId) {
  filled_ = false;
  focusQuestionId_ = focusQuestionId;
}

void TextPage::FillMainFrame() {
  filled_ = true;
  main_->Clear();
  for (size_t i = 0; const QuestionRecord* question = GetPageQuestion(pageIndex_, i); ++i) {
    if (GetConditionCompareValue(*question) == LIST_COMPARE_VALUE) {
      AddListControls(*main_, *question);
    } else if (main_->AddControl(*question) && focusQuestionId_ != 0 && question->questionId == focusQuestionId_) {
      main_->Focus(main_->Controls().size() - 1);
    }
  }
}

// Read for every draw, since the language may have changed.
void TextPage::UpdateTexts() {
  const PageRecord& page = *GetPageByIndex(pageIndex_);
  const QuestionControl* focused = AsQuestionControl(main_->FocusedControl());
  title_->SetText(page.titleId != 0 ? GetHiiString(page.hiiHandle, page.titleId)
                                    : GetHiiString(BuildTimeSetupData().titleId));
  help_->SetText(focused ? focused->Help() : u"");
  legend_->SetText(GetHiiString(STR_KEY_LEGEND));
  status_->SetText(GetHiiString(BuildTimeSetupData().secondTitleId));
}

EFI_STATUS TextPage::Draw() {
  if (main_->IsEditing()) return main_->Draw();
  if (!filled_) FillMainFrame();
  main_->Arrange();
  UpdateTexts();
  DrawBackdrop();
  for (TextFrame& frame : frames_) frame.Draw();
  MarkAllRowsDirty();
  return EFI_SUCCESS;
}

bool TextPage::IsHeldByInconsistency(const ActionRecord& action) const {
  const bool acts = action.Code() != ACTION_NONE || (action.IsKey() && IsFunctionKey(action.key));
  return acts && CheckInconsistentIf(*GetPageByIndex(pageIndex_));
}

EFI_STATUS TextPage::ProcessAction(ActionRecord& action) {
  // The focused control comes before the check, or an inconsistent value could never be mended.
  if (TextControl* focused = main_->FocusedControl(); focused && action.kind != ActionKind::Timer) {
    if (!IsError(focused->ProcessAction(action)) || focused->IsEditing()) return EFI_SUCCESS;
  }
  if (IsHeldByInconsistency(action)) return EFI_SUCCESS;
  for (TextFrame& frame : frames_) {
    if (!IsError(frame.ProcessAction(action))) return EFI_SUCCESS;
  }
  if (IsModalPage(pageIndex_)) {
    if (action.IsKey()) action = {};
    return EFI_UNSUPPORTED;
  }
  for (const auto& key : hotKeys_) {
    if (!IsError(key->ProcessAction(action))) return EFI_SUCCESS;
  }
  return action.Code() == ACTION_ESCAPE && TextView()->GoBack() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
