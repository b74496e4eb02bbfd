// What the page area shows of one form: a list with, for a sub-page, a way back, and then the form's rows.
#pragma once

#include <optional>
#include <vector>

#include "engine/setup_data/records.h"
#include "pages/menu/menu_node.h"

// How far the user has gone down from the favourites tab; nothing outside that view.
using FavoritesDepth = std::optional<size_t>;

// A hidden page container with an empty row list.
MenuNode& AddPageNode(MenuNode& pageList);
MenuNode& FindListNode(MenuNode& pageNode);

void BuildPageHeader(MenuNode& list, std::function<std::u16string()> title, std::function<void()> onBack);
void BuildPageRows(MenuNode& list, const PageRecord& page);
// Whether its rows can differ from one visit to the next.
bool HasChangingRows(const PageRecord& page);
// What BuildPageRows builds a page with changing rows from, besides its form set's package: while it stays the same, so
// do the rows. Nothing when they are to be built at each visit.
std::optional<std::vector<uint8_t>> PageRowSources(const PageRecord& page);

// The titles down to the page, joined by backslashes.
std::u16string BuildPageTitlePath(const PageRecord& page, FavoritesDepth favoritesDepth);
