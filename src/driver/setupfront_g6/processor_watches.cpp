#include "engine/board/processor_watch.h"

namespace {

constexpr ProcessorWatch PROCESSOR_WATCHES[] = {
    {.signature = 0x00870F00, .variableSize = 1553, .bytes = std::nullopt},
};

}  // namespace

std::span<const ProcessorWatch> ProcessorWatches() { return PROCESSOR_WATCHES; }
