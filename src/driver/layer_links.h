// Hands each layer that calls up what it calls: the engine its Links, the power-on flow the pages, the pages the
// update's utility.
#pragma once

// Runs first at entry, before anything of the engine can run.
void ConnectLayers();
