// Integer arithmetic on numbers that come from a skin file, defined for every input.
#pragma once

#include <cstdint>

// a * b / c rounded to the nearest integer, halves away from zero, as the platform's
// MulDiv: -1 when c is 0 or the result does not fit 32 bits. The one such operation of
// the engine: value parsing and image drawing both use it.
int32_t SkinMulDiv(int32_t a, int32_t b, int32_t c);

// `value` given for DPI `from`, at DPI `to`: value * to / from rounded as SkinMulDiv, but
// a result past 32 bits is the nearest 32-bit number instead of -1, so that a huge size
// stays huge at every DPI. `from` of 0 or below leaves the value as it is.
int32_t SkinScaleDpi(int32_t value, int32_t to, int32_t from);

// -v as the platform's two's-complement machines compute it: -INT32_MIN is INT32_MIN
// again instead of undefined behaviour.
constexpr int32_t SkinNegateWrapping(int32_t v) { return int32_t(0u - uint32_t(v)); }
