#pragma once
// A backup job whose answers to the media's events are scripted, keeping the events it was
// asked (all but the volume questions of event 0, which it answers 0 as the base job does).
// Read events are answered like write events and kept apart, with their volumes.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "operations/backup_job.h"

namespace DaProcessor::testing {

class ScriptedJob : public Backup {
 public:
  // The scripted answer, else the base job's.
  int32_t WriteEvent(intptr_t argument, int32_t event) override {
    if (event != 0) asked.push_back(event);
    const auto answer = answers.find(event);
    return answer == answers.end() ? Backup::WriteEvent(argument, event) : answer->second;
  }

  int32_t ReadEvent(intptr_t volume, int32_t event) override {
    read_asked.push_back({volume, event});
    const auto answer = answers.find(event);
    return answer == answers.end() ? Backup::ReadEvent(volume, event) : answer->second;
  }

  std::map<int32_t, int32_t> answers;
  std::vector<int32_t> asked;
  std::vector<std::pair<intptr_t, int32_t>> read_asked;  // (volume, event)
};

}  // namespace DaProcessor::testing
