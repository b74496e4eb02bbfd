// Three volatile variables that the stock firmware has filled in and write-protected, but that the driver and the board
// must write: "PlatformLangCodes", "OsIndicationsSupported" and "BootOptionSupport".
#pragma once

namespace board {

// Keeps them in the board's memory, in front of the stock variable services, until boot services end.
void ServeProtectedVariables();

}  // namespace board
