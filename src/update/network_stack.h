// The platform's network stack is a setting, and starts only at power-on.
#pragma once

// True when it is usable. Otherwise offers to enable it, which resets the machine into ZY Flash.
bool EnsureNetworkStack();
