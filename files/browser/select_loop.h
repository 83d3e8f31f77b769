#pragma once
// Waits on several sockets with an optional deadline and hands each readable one to its
// OnReadable. Used two ways:
// - in the caller's thread: Add, SetDeadline, RunOnce until it answers something other than 0;
// - in thread mode: a loop thread runs RunOnce while it answers 0. The mode starts with the first
//   Release that brings the use count back to 0 while sockets are registered. Other threads change
//   the socket set only between Acquire (which wakes the loop thread through the pipe and joins
//   it) and Release (which starts a new one), so the set never changes while the thread waits.
//   Add and Remove do that bracketing themselves when called off the loop thread.
// The loop does not own its sockets; destroying it stops its thread.

#include <time.h>

#include <cstdint>
#include <memory>
#include <set>

#include "core/mutex.h"
#include "core/thread.h"

class Socket;

class SelectLoop {
 public:
  enum Result : int32_t {
    kServed = 0,
    kWoken = 15,
    kNothingToWaitOn = 21,
    kDeadlinePassed = 22,
  };

  SelectLoop() = default;
  SelectLoop(const SelectLoop&) = delete;
  SelectLoop& operator=(const SelectLoop&) = delete;
  ~SelectLoop();

  void SetDeadline(uint32_t milliseconds);
  // Serves one readable socket; every result but kServed clears the deadline.
  int32_t RunOnce();

  void Add(Socket* socket);
  void Remove(Socket* socket);
  void Acquire();
  void Release();
  void MakeWakePipe();

 private:
  template <class Change>
  void ChangeSockets(Change change);
  bool OnLoopThread() const;
  void Wake();
  static int RunThread(void* loop);
  int32_t Finish(int32_t result);

  std::set<Socket*> sockets_;
  bool hasDeadline_ = false;
  timespec deadline_{};  // CLOCK_MONOTONIC, immune to changes of the time of day
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  int32_t useCount_ = 0;
  bool threadMode_ = false;
  Mutex lock_;
  std::unique_ptr<Processor::Thread> thread_;
};
