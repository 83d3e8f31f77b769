#pragma once
// The watcher of local directories. One thread, started by the first watch and running for the
// life of the process, polls the armed directories one after the other: each about once a second
// while at most ten are armed, one every 100 ms when more are. When a directory's modification
// time differs from the one last seen, the watch is disarmed and its notification called once,
// with no lock held, so notify may watch or rearm any directory. The first time seen after a
// watch starts is only recorded. The watcher's state is never destroyed, so the thread may go on
// running while the process exits.
//
// A posix_dir owns one record through the functions below; every function takes the watcher
// lock and may be called from any thread.

#include <chrono>
#include <cstdint>
#include <string>

#include "files/dir_object.h"

struct WatchRecord;

// Starts watching the directory at path for n (a reference is added), or hands an existing
// record the new notification; arms the record. Returns 0, 7 when the thread cannot be started
// or 6 when no record can be made.
int32_t WatchLocalDirectory(WatchRecord*& record, const std::string& path, i_dir::notification* n);
// Drops the directory's hold on its record (the record lives on while a delivery is under way);
// record becomes null.
void EndLocalWatch(WatchRecord*& record);
// Arms the record again after a delivery; null does nothing.
void RearmLocalWatch(WatchRecord* record);

// For tests: has the thread poll every armed directory once, now, and waits until it has, with
// the deliveries that round made. False when the time-out passed first.
bool PollLocalWatchesNow(std::chrono::milliseconds timeout);
