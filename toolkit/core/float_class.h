#pragma once
// The class of a floating-point number: 0 finite, 1 positive infinity, -1 negative infinity,
// 2 NaN, -2 NaN with the sign bit set.

#include <cstdint>

int32_t fxfloatclass(float number);
int32_t fxdoubleclass(double number);
