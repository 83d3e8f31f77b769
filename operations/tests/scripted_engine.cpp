#include "operations/tests/scripted_engine.h"

namespace DaProcessor::testing {

namespace {
constexpr int kFinalStep = 279;
constexpr int kUserOperationRefused = 23;
}  // namespace

ScriptedEngine::ScriptedEngine() { SetEngine(this); }

ScriptedEngine::~ScriptedEngine() { SetEngine(nullptr); }

int ScriptedEngine::Command(int code, intptr_t value) {
  std::function<void(intptr_t)> effect;
  int answer = 0;
  {
    std::lock_guard hold(lock_);
    commands_.emplace_back(code, value);
    if (code == da_cmd::kCancel) cancel_ = value != 0;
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
  if (id == da_qry::kCancelRequested) return cancel_ ? 1 : 0;
  if (auto found = query_functions.find(id); found != query_functions.end()) return found->second();
  auto found = queries.find(id);
  return found == queries.end() ? 0 : found->second;
}

void ScriptedEngine::CommitJournal() {
  entries_started = 0;
  queries[da_qry::kLastError] = 0;
  for (const Entry& entry : journal) {
    if (cancel_) return;
    ++entries_started;
    if (!Replay(entry, entries_started)) break;
  }
  Announce(kFinalStep);
}

bool ScriptedEngine::Replay(const Entry& entry, int sequence) {
  Announce(entry.code);
  if (entry.events) entry.events(GetHooks());
  if (entry.code != da_cmd::kSetUserWord) return true;
  int id = entry.user_operation_id;
  UserOpRunHook run = GetHooks().user_op_run;
  if (run == nullptr || run(sequence, 0, reinterpret_cast<intptr_t>(&id))) return true;
  queries[da_qry::kLastError] = kUserOperationRefused;
  return false;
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

void ScriptedEngine::UndoToMark() { Command(kUndoToMark, 0); }

uint32_t ScriptedEngine::DiskSectorSize(int disk_handle) {
  auto found = sector_sizes.find(disk_handle);
  return found == sector_sizes.end() ? 0 : found->second;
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
