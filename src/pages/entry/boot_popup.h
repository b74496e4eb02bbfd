// The boot menu that a key at power-on asks for.
#pragma once

// Returns when the user chose setup, or when nothing booted.
void RunGuiBootPopup();
