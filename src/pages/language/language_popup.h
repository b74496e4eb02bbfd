// The list of languages that drops from a language button.
#pragma once

struct MenuNode;

void OpenLanguagePopup(const MenuNode& button);
