#include "operations/tests/scripted_engine.h"

namespace DaProcessor::testing {

namespace {
constexpr int kCancelRequest = 107;
constexpr int kFinalStep = 279;
}  // namespace

ScriptedEngine::ScriptedEngine() { SetEngine(this); }

ScriptedEngine::~ScriptedEngine() { SetEngine(nullptr); }

int ScriptedEngine::Command(int code, intptr_t value) {
  std::function<void(intptr_t)> effect;
  int answer = 0;
  {
    std::lock_guard hold(lock_);
    commands_.emplace_back(code, value);
    if (code == kCancelRequest) cancel_ = value != 0;
    if (auto found = command_effects.find(code); found != command_effects.end()) {
      effect = found->second;
    }
    if (auto found = command_answers.find(code); found != command_answers.end()) {
      answer = found->second;
    }
  }
  if (effect) effect(value);
  return answer;
}

intptr_t ScriptedEngine::Query(int id) {
  if (id == kCancelRequest) return cancel_ ? 1 : 0;
  if (auto found = query_functions.find(id); found != query_functions.end()) return found->second();
  auto found = queries.find(id);
  return found == queries.end() ? 0 : found->second;
}

void ScriptedEngine::CommitJournal() {
  entries_started = 0;
  for (const Entry& entry : journal) {
    if (cancel_) return;
    ++entries_started;
    Announce(entry.code);
    if (entry.events) entry.events(GetHooks());
  }
  Announce(kFinalStep);
}

void ScriptedEngine::Announce(int code) {
  if (StatusHook status = GetHooks().status) status(code);
}

EngineHooks ScriptedEngine::GetHooks() {
  std::lock_guard hold(lock_);
  return hooks_;
}

void ScriptedEngine::SetHooks(const EngineHooks& hooks) {
  std::lock_guard hold(lock_);
  hooks_ = hooks;
}

int ScriptedEngine::DiskNumber(int disk_handle) {
  auto found = disk_numbers.find(disk_handle);
  return found == disk_numbers.end() ? 0 : found->second;
}

std::vector<ScriptedEngine::SentCommand> ScriptedEngine::Commands() {
  std::lock_guard hold(lock_);
  return commands_;
}

void ScriptedEngine::ClearCommands() {
  std::lock_guard hold(lock_);
  commands_.clear();
}

}  // namespace DaProcessor::testing
