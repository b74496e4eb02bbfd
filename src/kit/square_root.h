// Firmware has no mathematics library, but every x86-64 processor has this instruction.
#pragma once

#include <xmmintrin.h>

namespace kit {

inline float SquareRoot(float value) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(value))); }

}  // namespace kit
