// The search page: a query, and the settings that match it as rows that can be changed on the spot.
#pragma once

// F9 and the search buttons. They work on the Advanced Mode and ZY Mode pages only.
void OnSearchKey();

// Evaluates the conditions and values of the result rows again, if there are any, after a variable changed.
void RefreshSearchResults();
