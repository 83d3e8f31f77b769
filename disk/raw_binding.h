#pragma once
// Binding block devices to the kernel's raw character devices, so a disk can be read and written
// around the page cache. One process-wide binding state under its own lock; any thread may bind.
// The kernel's raw driver is often missing: every failure answers -1 and the caller opens the
// block device itself.

#include <cstdint>
#include <string>

// The raw driver's control request. The kernel lays it out as a 32-bit raw minor followed by two
// naturally aligned 64-bit numbers, so it is written out here rather than taken from a header.
struct raw_request {
  int32_t raw_minor = 0;
  uint64_t block_major = 0;
  uint64_t block_minor = 0;
};
static_assert(sizeof(raw_request) == 24, "the raw driver's request is 24 bytes on 64-bit Linux");

enum raw_control_code : unsigned long {
  kRawSetBinding = 0xAC00,  // _IO(0xac, 0)
  kRawGetBinding = 0xAC01,  // _IO(0xac, 1)
};

// The call that sends a request to the control node; returns the ioctl's result. Replaceable so
// tests can play the raw driver that this machine lacks.
using raw_control_function = int (*)(int control_fd, unsigned long code, raw_request* request);
raw_control_function set_raw_control_function(raw_control_function function);

// Binds the block device named by path to the lowest free raw device and answers its number;
// path becomes the raw device's path. -1 with path unchanged on any failure.
int32_t raw_device_bind(std::string& path);
// Releases a binding made by raw_device_bind; -1 does nothing.
void raw_device_unbind(int32_t number);

// Forgets the control node and the next number, so tests start from the process's first state.
void reset_raw_binding_state();
