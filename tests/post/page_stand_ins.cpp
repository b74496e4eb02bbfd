// Lets the post layer's tests run in a build without the setup pages, whose own definitions win when they are linked.
#include "post/page_calls.h"

// What the logo tests put into the P-state register.
[[gnu::weak]] std::optional<uint32_t> ReadCoreMhz(std::span<const uint8_t>) { return 3650; }
