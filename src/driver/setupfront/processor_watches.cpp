#include "engine/board/processor_watch.h"

namespace {

constexpr ProcessorWatch PROCESSOR_WATCHES[] = {
    {.signature = 0x00800F00, .variableSize = 1471, .bytes = WatchedBytes{.anyChange = 150, .switchedOn = 151}},
    {.signature = 0x00810F00, .variableSize = 1447, .bytes = WatchedBytes{.anyChange = 143, .switchedOn = 144}},
};

}  // namespace

std::span<const ProcessorWatch> ProcessorWatches() { return PROCESSOR_WATCHES; }
