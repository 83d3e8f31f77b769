#pragma once
// A backup job whose answers to the media's events are scripted, keeping the events it was
// asked (all but the volume questions of event 0, which it answers 0 as the base job does).

#include <cstdint>
#include <map>
#include <vector>

#include "operations/backup_job.h"

namespace DaProcessor::testing {

class ScriptedJob : public Backup {
 public:
  // The scripted answer, else the base job's (the event itself).
  int32_t WriteEvent(intptr_t, int32_t event) override {
    if (event != 0) asked.push_back(event);
    const auto answer = answers.find(event);
    return answer == answers.end() ? event : answer->second;
  }

  std::map<int32_t, int32_t> answers;
  std::vector<int32_t> asked;
};

}  // namespace DaProcessor::testing
