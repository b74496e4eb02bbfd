// Finds the engine's pages, and tells how they hang together.
#pragma once

#include <string>

#include "engine/setup_data/records.h"
#include "engine/support/nvram.h"

// The forms of the board's form set that the front end knows.
constexpr uint16_t FORM_ROOT = 10001;
constexpr uint16_t FORM_FAVORITES = 10002;
constexpr uint16_t FORM_MAIN = 10003;
constexpr uint16_t FORM_NEVER_SHOWN = 10004;
constexpr uint16_t FORM_TUNING = 10008;
constexpr uint16_t FORM_ADVANCED = 10009;
constexpr uint16_t FORM_MONITOR = 10012;
constexpr uint16_t FORM_BOOT = 10014;
constexpr uint16_t FORM_TOOL = 10016;
constexpr uint16_t FORM_EXIT = 10017;
constexpr uint16_t FORM_MEMORY_MODULES = 10094;
constexpr uint16_t FORM_DRAM_TIMINGS = 10423;
constexpr uint16_t FORM_MORE_DRAM_TIMINGS = 10492;
constexpr uint16_t FORM_PCIE_SLOTS = 10631;

// These find live pages only. The first looks in the board's form set.
PageRecord* FindPageByFormId(uint16_t formId);
PageRecord* FindPageByFormsetAndForm(const EFI_GUID& formSet, uint16_t formId);
PageRecord* FindPageById(uint16_t pageIndex);

// Whether it is that form of the board's form set. Other drivers number their forms as they like.
bool IsBoardForm(const PageRecord& page, uint16_t formId);
// Null for a top-level page.
PageRecord* ParentPageOf(const PageRecord& page);
// The page's ancestors, the top-level one first, and then the page.
std::vector<const PageRecord*> PathToPage(const PageRecord& page);
uint16_t TopLevelFormOf(uint16_t pageIndex);
std::u16string GetPageTitle(const PageRecord& page);
