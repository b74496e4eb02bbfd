// What the engine asks of the graphical pages, which implement it and hand it in at entry (see links.h).
#pragma once

#include <cstdint>

#include "engine/setup_data/records.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/setup_services.h"

class SetupPages {
 public:
  // Runs the graphical front end until the user leaves it, while setup is marked as running. EFI_NOT_FOUND at once
  // without graphics or a pointer service.
  virtual EFI_STATUS RunGraphicalSetup() = 0;
  // Formats the version and the year into the title strings.
  virtual void UpdateSetupTitleStrings() = 0;

  // These two are called only while the front end runs.
  // `text` has room for `maxCharacters` and a terminator, and changes only when the user confirms.
  virtual EFI_STATUS ShowEditBox(EFI_HII_HANDLE hiiHandle, uint16_t titleId, uint16_t promptId, char16_t* text,
                                 size_t maxCharacters) = 0;
  // Shows the user-profile page until the user leaves it, then the page before it. False at once without a USB drive.
  virtual bool RunUserProfilePage(UserProfileCallback callback) = 0;

 protected:
  ~SetupPages() = default;
};

// The pages that show the engine's forms. Drivers are called back, and may change their forms, before any page is
// built and after the last is gone, so the engine reaches the pages only through Links.formPages.
class FormPages {
 public:
  // Carries out what a driver's callback asked for. Marks the form applied when the edit in progress must be dropped.
  virtual EFI_STATUS HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) = 0;
  // The page's package is being removed: put its tab, if it has one, on the list of tabs to remove. The page still has
  // its handle. Its records stay valid until setup ends, but may come to describe the form that replaces it.
  virtual void RemovePageTab(const PageRecord& page) = 0;
  // A form set has been parsed; a page index that it took over has new questions.
  virtual void RebindPageNodes() = 0;
  // Builds or rebuilds the rows of the pages in [firstPage, endPage).
  virtual void BuildPageContent(uint16_t firstPage, uint16_t endPage) = 0;
  virtual void ShowAdvancedPageById(uint16_t pageIndex) = 0;

 protected:
  ~FormPages() = default;
};
