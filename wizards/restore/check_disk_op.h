#pragma once
// CheckDiskOp: a journaled user operation that checks the file system of a restored partition
// while the commit replays the journal, after the restore that wrote it. The wizard makes one per
// partition and queues it at once (Enqueue); the operation then lives in the user-operation
// registry until the engine releases its journal entry.

#include <cstdint>

#include "core/string.h"
#include "operations/user_operation.h"
#include "toolkit/text/unicode_string.h"

class FXVDaApp;

class CheckDiskOp : public DaProcessor::UserOperation {
 public:
  // The catalogue text of the operation's one-line description.
  static constexpr int32_t DescriptionText = 2584;

  // first marks the first check of a batch: it prepares the engine for the checks once.
  CheckDiskOp(FXVDaApp* app, intptr_t partition, bool first);

  int32_t weight() const { return 100; }
  void describe(Processor::String& text);
  // Checks the partition; false when no commit is showing its pending dialog. Commit's worker.
  bool execute();

  int32_t EngineValue() override { return weight(); }
  void Describe(Processor::String& text) override { describe(text); }
  bool Run() override { return execute(); }

  intptr_t getPartition() const { return partition; }
  bool isFirst() const { return first != 0; }
  // The partition's name as the engine gave it when the check ran; empty before.
  const FXUnicodeString& getName() const { return name; }

 private:
  FXVDaApp* application;  // not owned
  intptr_t partition;
  uint8_t first;
  FXUnicodeString name;
};
