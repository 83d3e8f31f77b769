#include "files/clock.h"

#include <sys/time.h>

#include <ctime>

uint64_t CurrentTimeMs() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_usec) / 1000;
}

int64_t TimeZoneOffsetMs() {
  time_t now = time(nullptr);
  tm local{};
  if (!localtime_r(&now, &local)) return 0;
  // tm_gmtoff is east of UTC and already holds the daylight-saving shift.
  int64_t minutes_west = -int64_t(local.tm_gmtoff) / 60;
  return minutes_west * 60000;
}
