// The parts of the maths library that the compiler does not expand in line.
#include <cstdint>

namespace {

// From here on a double has no fraction.
constexpr double WHOLE_NUMBERS = 0x1p52;

}  // namespace

extern "C" {

// The cast drops the fraction towards zero, and below the limit the value fits an int64_t. Larger
// values, infinities and NaN fail the comparison and come back unchanged.
double trunc(double x) { return __builtin_fabs(x) < WHOLE_NUMBERS ? static_cast<double>(static_cast<int64_t>(x)) : x; }
// Only a negative number with a fraction needs the step down: -2.5 truncates to -2, which is
// greater, so the result is -3.
double floor(double x) { return trunc(x) > x ? trunc(x) - 1 : trunc(x); }
double ceil(double x) { return trunc(x) < x ? trunc(x) + 1 : trunc(x); }
// Twice the fraction truncates to -1, 0 or 1, so halves go away from zero: 2.5 gives 2 + 1 = 3.
double round(double x) { return trunc(x) + trunc(2 * (x - trunc(x))); }
long lround(double x) { return static_cast<long>(round(x)); }

float truncf(float x) { return static_cast<float>(trunc(x)); }
float floorf(float x) { return static_cast<float>(floor(x)); }
float ceilf(float x) { return static_cast<float>(ceil(x)); }
float roundf(float x) { return static_cast<float>(round(x)); }
long lroundf(float x) { return lround(x); }

// The instruction leaves the cosine on top of the x87 stack and the sine below it.
void sincos(double angle, double* sine, double* cosine) { asm("fsincos" : "=t"(*cosine), "=u"(*sine) : "0"(angle)); }

void sincosf(float angle, float* sine, float* cosine) { asm("fsincos" : "=t"(*cosine), "=u"(*sine) : "0"(angle)); }

double sin(double angle) {
  asm("fsin" : "+t"(angle));
  return angle;
}

double cos(double angle) {
  asm("fcos" : "+t"(angle));
  return angle;
}

float sinf(float angle) { return static_cast<float>(sin(angle)); }
float cosf(float angle) { return static_cast<float>(cos(angle)); }

}  // extern "C"
