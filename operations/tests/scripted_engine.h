#pragma once
// A scripted stand-in for the disk engine behind the operations layer's seam: queries answer from
// a table, commands are recorded (and may be answered), and CommitJournal replays a scripted
// journal through whatever hook slots are installed, as the engine's replay does: 107 stops it
// before the next entry, each entry is announced by its code, 279 closes the run.
//
// Installed for the life of the object (SetEngine). Commands and the cancel request may come from
// any thread; the tables are set up before a replay starts.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "operations/engine_seam.h"

namespace DaProcessor::testing {

// The code under which UndoToMark is recorded among the commands.
inline constexpr int kUndoToMark = -1;

class ScriptedEngine : public EngineSeam {
 public:
  using SentCommand = std::pair<int, intptr_t>;
  // One journal entry: its command code, and what it does through the hooks when replayed. An
  // entry of code 67 runs the user operation of the id, as the engine does: a refusal stops the
  // replay with error 23 (query 116).
  struct Entry {
    int code = 0;
    std::function<void(const EngineHooks&)> events;
    int user_operation_id = 0;
  };

  ScriptedEngine();
  ~ScriptedEngine() override;

  int Command(int code, intptr_t value) override;
  intptr_t Query(int id) override;
  void CommitJournal() override;
  EngineHooks GetHooks() override;
  void SetHooks(const EngineHooks& hooks) override;
  int DiskNumber(int disk_handle) override;
  int InitFlags() override { return init_flags; }
  // Recorded as the command kUndoToMark (with 0), and runs its effect when one is set.
  void UndoToMark() override;
  uint32_t DiskSectorSize(int disk_handle) override;

  // The commands sent so far, in order.
  std::vector<SentCommand> Commands();
  void ClearCommands();

  // Answers of queries by id (0 when missing); a query answer may be a function, read per call.
  std::map<int, intptr_t> queries;
  std::map<int, std::function<intptr_t()>> query_functions;
  // Answers of commands by code (0 when missing), and an optional effect per code.
  std::map<int, int> command_answers;
  std::map<int, std::function<void(intptr_t)>> command_effects;
  std::map<int, int> disk_numbers;
  std::map<int, uint32_t> sector_sizes;
  int init_flags = 0;
  std::vector<Entry> journal;
  // Entries the last replay started.
  int entries_started = 0;

 private:
  void Announce(int code);
  // False when the entry stops the replay.
  bool Replay(const Entry& entry, int sequence);

  std::mutex lock_;
  std::vector<SentCommand> commands_;
  EngineHooks hooks_;
  std::atomic<bool> cancel_{false};
};

}  // namespace DaProcessor::testing
