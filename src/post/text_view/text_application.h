// The text-mode setup view: a whole front end on the text console. Nothing in the driver creates it, since setup runs
// graphically; a board without graphics would call CreateTextView and Run between PrepareSetupData and SetupCleanup.
#pragma once

#include <memory>
#include <vector>

#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/interfaces/setup_view.h"
#include "post/text_view/page_history.h"
#include "post/text_view/text_page.h"

// How much a page change asks to be drawn again: a step along the menu bar, or any other change of page.
inline constexpr uint32_t REDRAW_TAB = 1;
inline constexpr uint32_t REDRAW_PAGE = 2;

class TextApplication final : public TextObject, public SetupView, private FormPages {
 public:
  TextApplication();
  ~TextApplication() override;

  // Adds a page for each of the current tables', and shows the first top-level one.
  EFI_STATUS Initialize();
  // The next page; none (an empty place) for a null record.
  EFI_STATUS AddPage(const PageRecord* record);
  // Draws and takes input until the user leaves. Kept in the driver, like CreateTextView, although nothing calls it.
  [[gnu::used, gnu::retain]] void Run();
  // Offers the action to the current page, then to the hot keys and clicks.
  void Dispatch(ActionRecord& action);

  void ShowPage(uint16_t pageIndex, uint16_t focusQuestionId = 0, uint32_t redrawLevel = REDRAW_PAGE);
  // False on a top-level page.
  bool GoBack();
  TextPage& CurrentPage();
  // That of the last page change.
  uint32_t RedrawLevel() const { return redrawLevel_; }

  EFI_STATUS ProcessAction(ActionRecord& action) override;
  void Destroy() override;
  void StopRunning() override { exit_ = true; }

 private:
  EFI_STATUS HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) override;
  // The menu bar is made from the tables at every draw.
  void RemovePageTab(const PageRecord&) override {}
  void RebindPageNodes() override;
  void BuildPageContent(uint16_t firstPage, uint16_t endPage) override;
  void ShowAdvancedPageById(uint16_t pageIndex) override { ShowPage(pageIndex); }

  // For the pages that other drivers' forms have added since.
  void AddMissingPages();

  TextInputAction input_;
  std::vector<std::unique_ptr<TextPage>> pages_;
  std::vector<std::unique_ptr<TextObject>> hotObjects_;
  TextPageHistory history_;
  bool redraw_ = true;
  uint32_t redrawLevel_ = REDRAW_PAGE;
  bool exit_ = false;
};

// Replaces an earlier view. EFI_OUT_OF_RESOURCES when there is no page to show.
[[gnu::used, gnu::retain]] EFI_STATUS CreateTextView();
// These are null without a view.
TextApplication* TextView();
TextPage* CurrentTextPage();
TextControl* FindFrameControlObject(ControlType type, EFI_HII_HANDLE hiiHandle, uint16_t questionId);
