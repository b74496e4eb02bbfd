// The list of languages that drops from a language button.
#pragma once

struct MenuNode;

void OpenLanguagePopup(const MenuNode& button);
// Gives a page's language button its tooltip and this popup. Call it before the widget is made.
void AttachLanguagePopup(MenuNode& button);
