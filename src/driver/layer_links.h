// Hands the engine the layers above it, which it reaches through Links.
#pragma once

// Runs first at entry, before anything of the engine can run.
void ConnectLayers();
