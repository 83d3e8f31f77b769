#pragma once
// The LAN browser's shared records. A BrowserState is what every browser object made from one
// ComputerBrowser shares; a ComputerRecord is one computer that answered or was added by address.
// Both are counted atomically and destroyed with their last reference. The record set and the
// group map have no lock: only Discover, AddGroup, RemoveGroup, AddComputer and ClearKnown change
// them, and callers do not run those concurrently with each other or with iteration.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

#include "core/string.h"
#include "files/browser/socket_address.h"

struct BrowserState;

struct ServiceVersions {
  uint16_t lowest = 0;
  uint16_t highest = 0;
};

struct ComputerRecord {
  std::atomic<int32_t> references{1};
  BrowserState* owner = nullptr;  // cleared when that state goes
  SocketAddress address;          // the computer's IP address with its announced TCP port
  bool known = false;             // added by address and probed directly
  bool answered = false;          // answered in the current discovery
  uint32_t authMethods = 0;
  std::map<uint16_t, ServiceVersions> services;
  Processor::String name;
  Processor::String user;
  Processor::String password;

  void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
};

// The address order: a missing record first, then by family; IPv4 by the address read as a
// little-endian u32 (so the last octet weighs most), IPv6 by its bytes; ports are ignored, so
// the set holds one record per IP address. Answers -1, 0 or 1.
int32_t CompareComputerAddresses(const ComputerRecord* a, const ComputerRecord* b);

struct ComputerAddressLess {
  bool operator()(const ComputerRecord* a, const ComputerRecord* b) const {
    return CompareComputerAddresses(a, b) < 0;
  }
};

struct BrowserState {
  // Answers from new addresses beyond this many records are ignored, so a flood of spoofed
  // answers cannot exhaust memory.
  static constexpr size_t kMaxRecords = 1024;
  static constexpr uint32_t kBroadcastKey = 0xFFFFFFFF;

  explicit BrowserState(uint32_t protocolPort) : port(protocolPort) {}
  BrowserState(const BrowserState&) = delete;
  BrowserState& operator=(const BrowserState&) = delete;

  std::atomic<int32_t> references{1};
  uint32_t port;                                             // the protocol's UDP port, host order
  std::set<ComputerRecord*, ComputerAddressLess> computers;  // one reference each
  std::map<uint32_t, int32_t> groups;  // IPv4 address as in memory -> time-to-live

  void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
  // The last release orphans every record (owner null) and drops the set's references.
  void Release();
  // Puts the record into the set (taking a reference) unless one with an equal address is there;
  // answers the record that is in the set afterwards.
  ComputerRecord* Insert(ComputerRecord* record);

 private:
  ~BrowserState();
};
