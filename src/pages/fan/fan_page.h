// The V-Fan Control page: a profile, a drive type and a manual curve for each fan. What is applied here reaches the
// hardware at once, and NVRAM when setup saves.
#pragma once

#include "pages/menu/menu_node.h"

// Installed by "Optimize All", to have the platform calibrate the fans.
inline constexpr EFI_GUID FanPageSignalGuid = Guid("C057F9DA-A242-48FF-B948-71224E46E9F1");

// Reloads the fans' settings and shows the processor's fan.
void OpenVFanPage();
// Makes it a button that opens the page, with its tooltip.
void AttachVFanButton(MenuNode& button);
// For another page that draws the fans' curves: `redraw` runs whenever this page has changed or reloaded the fans'
// settings, until the front end ends.
void SetFanChartRedraw(void (*redraw)());
