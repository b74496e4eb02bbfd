// The questions that the user has collected for the "My Favorites" tab, and the variable that keeps them.
#pragma once

#include <vector>

#include "engine/setup_data/records.h"

// Reads the stored list. Without one it starts from the defaults, unless the user has emptied the list.
void LoadMyFavorites();
// An empty list removes the variable.
EFI_STATUS SaveMyFavorites();

// In list order. A favourite whose page or question does not exist at the moment is left out, but stays stored.
std::vector<QuestionRecord*> FavoriteQuestions();

// False when it is listed already.
bool AddFavorite(const QuestionRecord& question);
// False when it was not listed.
bool RemoveFavorite(const QuestionRecord& question);
void DeleteAllFavorites();
void RecoverDefaultFavorites();
