// Page 0, which has no form of its own: the parser fills it with one entry per form set and per tab page.
#pragma once

#include <span>

#include "engine/setup_data/records.h"

// Page 0 must exist. `topLevelFormSets` has the FORM_SET opcode and the handle of each top-level build-time page that
// is present; the build-time entries of page 0 stand for those, and are given opcodes here.
struct TopLevelFormSet {
  const IfrOp* formSet;
  EFI_HII_HANDLE handle;
};
EFI_STATUS BeginRootPage(std::span<const TopLevelFormSet> topLevelFormSets);

// The board's tab pages: forms of its own setup form set that the tab bar shows, and that page 0 lists.
bool IsTabPage(const PageRecord& page);
// Adds an entry when the page is one of the tab pages.
void AddTabPageEntry(const PageRecord& page);
// A form set that is parsed again keeps its entry.
void AddFormSetEntry(EFI_HII_HANDLE handle, uint16_t firstPage);
