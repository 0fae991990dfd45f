#include "skin_math.h"

int32_t SkinMulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // |a * b| < 2^62 and |c| <= 2^31: neither the product, its negation nor the rounding
  // sums below can overflow 64 bits.
  int64_t product = int64_t(a) * b;
  int64_t divisor = c;
  if (divisor < 0) {
    divisor = -divisor;
    product = -product;
  }
  const int64_t half = divisor / 2;
  const int64_t q = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return int32_t(q);
}

int32_t SkinScaleDpi(int32_t value, int32_t to, int32_t from) {
  if (from <= 0) return value;
  // |value * to| < 2^62: the product and the rounding sum fit 64 bits.
  const int64_t product = int64_t(value) * to;
  const int64_t half = from / 2;
  const int64_t q = product >= 0 ? (product + half) / from : (product - half) / from;
  return int32_t(q > INT32_MAX ? INT32_MAX : q < INT32_MIN ? INT32_MIN : q);
}
