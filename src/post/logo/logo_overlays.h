// Pictures that the board adds to the logo. All are handlers of HOOK_DRAW_POST_LOGO that run after DrawPostLogo.
#pragma once

#include <cstdint>
#include <span>

void DrawLargeScreenLogoOverlay();

void DrawOverclockBadge();
void DrawOverclockTensDigit();
void DrawOverclockUnitsDigit();
void DrawOverclockPercentSign();

// How far the processor runs above its base clock; 0 when it does not, or when either clock is unknown.
uint32_t ComputeOverclockPercent(std::span<const uint8_t> overclockSettings);
