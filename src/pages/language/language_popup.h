// The list of languages that drops from a language button.
#pragma once

struct MenuNode;

// Once a language is chosen, `focusContent` takes the focus from the button to the page's own content.
void OpenLanguagePopup(const MenuNode& button, void (*focusContent)());
// Gives a page's language button its tooltip and this popup. Call it before the widget is made.
void AttachLanguagePopup(MenuNode& button, void (*focusContent)());
