#pragma once
// The partition interface's queries replaced for a test: a query finds nothing loaded and a load
// answers as the test scripts it; the parameter block converters stay the processors' own.

#include "disk/fs_services.h"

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

}  // namespace dtest
