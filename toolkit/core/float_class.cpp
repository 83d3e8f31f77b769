#include "toolkit/core/float_class.h"

#include <cmath>

namespace {

template <typename Float>
int32_t classOf(Float number) {
  int32_t sign = std::signbit(number) ? -1 : 1;
  if (std::isnan(number)) return 2 * sign;
  if (std::isinf(number)) return sign;
  return 0;
}

}  // namespace

int32_t fxfloatclass(float number) { return classOf(number); }

int32_t fxdoubleclass(double number) { return classOf(number); }
