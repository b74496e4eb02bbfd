// The two lists from which a device is booted at once, without leaving setup first.
#pragma once

// F8 on the ZY Mode page: a popup of the boot devices, or a message when there is none.
void ShowBootMenu();
// The same devices as a page of buttons. Leaving it goes `back`, to the page that opened it.
void OpenBbsMenuPage(void (*back)());
