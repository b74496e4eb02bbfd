// "My Favorite & Shortcut": the user picks questions from a tree of the forms, for the "My Favorites" tab.
#pragma once

// F3 and the favourites button. They work on the Advanced Mode page only.
void OnMyFavoriteKey();
