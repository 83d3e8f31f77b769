#pragma once
// The partition interface's queries replaced for a test: a query finds nothing loaded and a load
// answers as the test scripts it; the parameter block converters stay the processors' own.

#include <cstdint>

#include "disk/fs_services.h"
#include "disk/vol_handler.h"

namespace dtest {

class ScriptedQueries {
 public:
  // Installs the scripted table; the destructor puts the previous one back.
  ScriptedQueries();
  ~ScriptedQueries();
  ScriptedQueries(const ScriptedQueries&) = delete;
  ScriptedQueries& operator=(const ScriptedQueries&) = delete;

  // Loads run so far; the message the next loads answer (null: loaded).
  static inline int loads = 0;
  static inline resizer::ErrorText answer = nullptr;

 private:
  fs_services saved_;
};

// A mounted volume that keeps a snapshot stamp.
class StampedVolume : public vol_handler {
 public:
  uint64_t get_device_id() override { return 7; }
  bool get_snapshot_stamp(uint64_t& value) override {
    value = stamp;
    return true;
  }
  uint64_t stamp = 1;
};

}  // namespace dtest
