// What the password prompt has let the user do. The password module decides it; the conditions and both front ends
// act on it.
#pragma once

#include <cstdint>

// An external post UI returns these numbers.
enum Access : uint32_t {
  ACCESS_NONE = 0,        // no password given yet
  ACCESS_RESTRICTED = 1,  // may boot, may not enter setup
  ACCESS_FULL = 2,
};
struct SecuritySession {
  // Once it is not ACCESS_NONE, no prompt runs again.
  Access accessLevel = ACCESS_NONE;
  bool postPasswordChecked = false;
};
// Owned by the password module for as long as the driver stays; the power-on flow, the text view and the conditions
// read the access level that the prompt gave.
[[gnu::const]] SecuritySession& Security();
