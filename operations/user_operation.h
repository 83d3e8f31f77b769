#pragma once
// Operations that the GUI writes itself and the engine replays like journaled commands, and the
// process-wide registry that finds them by id or by journal entry.
//
// The registry does not own the operations: each registers in its constructor and leaves in its
// destructor; operations still registered at exit are deleted then. It has no lock: the GUI thread
// creates and enqueues operations, and during a commit the worker reaches them only through the
// engine callbacks, which run under the callback-stack lock.

#include <cstdint>
#include <list>

#include "core/string.h"

namespace DaProcessor {

class UserOperation {
 public:
  // Registers the operation with the smallest free id.
  UserOperation();
  // Leaves the registry.
  virtual ~UserOperation();
  UserOperation(const UserOperation&) = delete;
  UserOperation& operator=(const UserOperation&) = delete;

  // The value the engine keeps with the operation's entry (query 252 reads it back).
  virtual int32_t EngineValue() = 0;
  // Sets text to the operation's one-line description.
  virtual void Describe(Processor::String& text) = 0;
  // Performs the operation during the journal replay; false stops the replay.
  virtual bool Run() = 0;
  // Records the operation in the engine's journal and keeps the entry's handle.
  virtual void Enqueue();

  int32_t id() const { return id_; }
  int32_t journal_entry() const { return journal_entry_; }

 private:
  friend int32_t RegisterUserOperation(UserOperation* operation);

  int32_t id_ = 0;
  int32_t journal_entry_ = 0;
};

using UserOperationList = std::list<UserOperation*>;

// Appends the operation with the smallest id, counting from 1, that no registered operation
// holds; stores the id in the operation and returns it.
int32_t RegisterUserOperation(UserOperation* operation);
// The registry position of the operation with that id, or UserOperationsEnd().
UserOperationList::iterator FindUserOperation(int32_t id);
UserOperationList::iterator UserOperationsEnd();
// The operation whose journal entry is the handle, or null.
UserOperation* FindUserOperationByEntry(int32_t journal_entry);

// What the engine callbacks do with user operations by default.
// Run's result; false when no operation has the id.
bool RunUserOperationById(int32_t id);
// Deletes the operation of the journal entry; nothing when none.
void DiscardUserOperationByEntry(int32_t journal_entry);
// Stores EngineValue in *out_value; leaves it when no operation has the id.
void ModelUserOperationById(int32_t id, int32_t* out_value);

}  // namespace DaProcessor
