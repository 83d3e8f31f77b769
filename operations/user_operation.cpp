#include "operations/user_operation.h"

#include <algorithm>

#include "operations/engine_seam.h"

namespace DaProcessor {
namespace {

// Deletes, front to back, the operations still registered when the program ends.
class Registry {
 public:
  Registry() = default;
  ~Registry() {
    while (!operations.empty()) delete operations.front();
  }
  UserOperationList operations;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

UserOperation::UserOperation() { RegisterUserOperation(this); }

UserOperation::~UserOperation() { TheRegistry().operations.remove(this); }

void UserOperation::Enqueue() {
  Engine().Command(da_cmd::kPushValue, da_cmd::kJournalOff);
  Engine().Command(da_cmd::kJournalOff, 0);
  Engine().Command(da_cmd::kFinishPending, 0);
  journal_entry_ = static_cast<int32_t>(Engine().Command(da_cmd::kSetUserWord, id_));
  Engine().Command(da_cmd::kPopValue, da_cmd::kJournalOff);
}

int32_t RegisterUserOperation(UserOperation* operation) {
  int32_t id = 1;
  while (FindUserOperation(id) != UserOperationsEnd()) ++id;
  TheRegistry().operations.push_back(operation);
  operation->id_ = id;
  return id;
}

UserOperationList::iterator FindUserOperation(int32_t id) {
  auto& operations = TheRegistry().operations;
  return std::find_if(operations.begin(), operations.end(),
                      [id](const UserOperation* operation) { return operation->id() == id; });
}

UserOperationList::iterator UserOperationsEnd() { return TheRegistry().operations.end(); }

UserOperation* FindUserOperationByEntry(int32_t journal_entry) {
  // Operations not yet enqueued hold entry 0, which names no journal entry.
  if (journal_entry == 0) return nullptr;
  for (UserOperation* operation : TheRegistry().operations) {
    if (operation->journal_entry() == journal_entry) return operation;
  }
  return nullptr;
}

bool RunUserOperationById(int32_t id) {
  auto found = FindUserOperation(id);
  return found != UserOperationsEnd() && (*found)->Run();
}

void DiscardUserOperationByEntry(int32_t journal_entry) {
  delete FindUserOperationByEntry(journal_entry);
}

void ModelUserOperationById(int32_t id, int32_t* out_value) {
  auto found = FindUserOperation(id);
  if (found != UserOperationsEnd() && out_value != nullptr) *out_value = (*found)->EngineValue();
}

}  // namespace DaProcessor
