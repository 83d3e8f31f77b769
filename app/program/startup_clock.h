#pragma once
// The start-up benchmark's marks: "@@ startup <seconds>" on standard output with the boot clock
// (CLOCK_BOOTTIME), at the entry of main and after the main window's first full paint. The guest
// compares them with the kernel's own boot time.

void reportStartupMark();
