#pragma once
// The frames' and the matrix's share-out of free space among stretching children: each child
// gets a share in proportion to its measured size (equal shares when the sizes sum to 0 or
// less), and the remainders are handed out one pixel at a time so that the shares add up to the
// free space. One per layout pass. Plain value.

#include <cstdint>

struct FXShareCarry {
  // Free space, sum of the stretching children's sizes and their count, for the whole pass.
  int32_t space = 0;
  int32_t sizeSum = 0;
  int32_t count = 0;
  int32_t carry = 0;

  // The share of a child of measured `size`.
  int32_t share(int32_t size) {
    int64_t amount;
    int64_t divisor;
    if (sizeSum > 0) {
      amount = int64_t(space) * size;
      divisor = sizeSum;
    } else {
      amount = space;
      divisor = count;
    }
    if (divisor == 0) return 0;
    int64_t quotient;
    int32_t remainder;
    if (amount == int32_t(amount)) {
      // The usual case: a 32-bit division is several times cheaper than a 64-bit one.
      quotient = int32_t(amount) / int32_t(divisor);
      remainder = int32_t(amount) % int32_t(divisor);
    } else {
      quotient = amount / divisor;
      remainder = int32_t(amount % divisor);
    }
    carry += remainder;
    if (carry >= divisor) {
      carry -= int32_t(divisor);
      ++quotient;
    }
    return int32_t(quotient);
  }
};
