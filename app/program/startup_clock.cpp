#include "app/program/startup_clock.h"

#include <time.h>

#include <cstdio>

void reportStartupMark() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  std::printf("@@ startup %lld.%03ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000000);
  std::fflush(stdout);
}
