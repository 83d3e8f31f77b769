#include "toolkit/core/utilities.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

namespace {

timespec lastRequest;
int sleepCalls = 0;

int recordSleep(const timespec* request, timespec*) {
  lastRequest = *request;
  ++sleepCalls;
  return 0;
}

TEST(UtilitiesTest, SleepSplitsMicrosecondsIntoOneNanosleep) {
  struct Case {
    uint32_t microseconds;
    time_t seconds;
    long nanoseconds;
  };
  const Case cases[] = {
      {2500000, 2, 500000000},
      {0, 0, 0},
      {999999, 0, 999999000},
      {0xFFFFFFFFu, 4294, 967295000},
  };
  fxtesting::NanosleepCall previous = fxtesting::setNanosleepCall(recordSleep);
  for (const Case& c : cases) {
    sleepCalls = 0;
    fxsleep(c.microseconds);
    EXPECT_EQ(sleepCalls, 1);
    EXPECT_EQ(lastRequest.tv_sec, c.seconds) << c.microseconds;
    EXPECT_EQ(lastRequest.tv_nsec, c.nanoseconds) << c.microseconds;
  }
  fxtesting::setNanosleepCall(previous);
}

TEST(UtilitiesTest, NextRandomStepsTheSeed) {
  struct Case {
    uint32_t seed;
    uint32_t next;
  };
  const Case cases[] = {{0, 1013904223u}, {1, 1015568748u}, {0xFFFFFFFFu, 1012239698u}};
  for (const Case& c : cases) {
    uint32_t seed = c.seed;
    EXPECT_EQ(fxnextrandom(seed), c.next) << c.seed;
    EXPECT_EQ(seed, c.next);
  }
}

TEST(UtilitiesTest, KeyToChar) {
  constexpr uint32_t kShift = 0x1, kControl = 0x4, kAlt = 0x8, kRightAlt = 0x10;
  struct Case {
    uint32_t key;
    uint32_t state;
    int32_t character;
  };
  const Case cases[] = {
      {'c', kControl, 3},    {'a', kControl, 1},    {'z', kControl, 26},
      {'C', kControl, 'C'},  // only lower-case letters become control characters
      {'q', kRightAlt, 64},  {'7', kRightAlt, '{'}, {'8', kRightAlt, '['},
      {'9', kRightAlt, ']'}, {'0', kRightAlt, '}'}, {223, kRightAlt, '\\'},
      {'w', kRightAlt, 'w'},  // no AltGr character: the key's own
      {'q', kAlt, 'q'},       // left Alt is not AltGr
      {'q', 0x2000, 'q'},     // nor a bit that no keyboard sets
      {0xFF0D, 0, 13},       {0xFF08, 0, 8},        {0xFF09, kShift, 9},
      {0xFF1B, 0, 27},       {0x7FB5, 0, '5'},      {0x7F80, 0, ' '},
      {0x7F8D, 0, 13},       {0x7FAF, 0, '/'},      {0x7FBD, 0, '='},
      {0x41, 0, 'A'},        {0xE9, 0, 0xE9},       {0x0141, 0, 0},
      {0x1B, 0, 0},          {0xFF51, 0, 0},  // Left: no character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fxkeytochar(c.key, c.state), c.character)
        << std::hex << "key 0x" << c.key << " state 0x" << c.state;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
