#include "diskadmin/user_da_operation.h"

#include <algorithm>
#include <list>
#include <mutex>

#include "operations/user_operation.h"

namespace {

// Holds the GUI operation's id in the operations layer's registry, so neither registry hands it
// out twice. Only its owner deletes it: it is never enqueued, so no journal entry releases it, and
// this registry outlives nothing of the layer's (see Registry).
class Reservation : public DaProcessor::UserOperation {
 public:
  explicit Reservation(FXVUserDAOperation* owner) : owner(owner) {}
  int32_t EngineValue() override { return owner != nullptr ? owner->value() : 0; }
  void Describe(Processor::String&) override {}
  bool Run() override { return owner != nullptr && owner->query() == 1; }

  FXVUserDAOperation* owner;
};

class Registry {
 public:
  // The layer's registry is made first, so it outlives this one at exit, when the operations
  // still registered are deleted with their reservations.
  Registry() { DaProcessor::UserOperationsEnd(); }
  ~Registry() {
    for (;;) {
      FXVUserDAOperation* first = nullptr;
      {
        std::lock_guard hold(lock);
        if (operations.empty()) return;
        first = operations.front();
      }
      delete first;
    }
  }
  std::recursive_mutex lock;
  std::list<FXVUserDAOperation*> operations;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

FXVUserDAOperation::FXVUserDAOperation() { registerUserOperation(this); }

FXVUserDAOperation::~FXVUserDAOperation() { unregisterUserOperation(this); }

int32_t FXVUserDAOperation::value() { return 0; }
void FXVUserDAOperation::notify() {}
int32_t FXVUserDAOperation::query() { return 1; }

int32_t registerUserOperation(FXVUserDAOperation* operation) {
  Registry& all = registry();
  std::lock_guard hold(all.lock);
  auto* reservation = new Reservation(operation);
  operation->reservation = reservation;
  operation->id = reservation->id();
  all.operations.push_back(operation);
  return operation->id;
}

void unregisterUserOperation(FXVUserDAOperation* operation) {
  Registry& all = registry();
  std::lock_guard hold(all.lock);
  all.operations.remove(operation);
  auto* reservation = static_cast<Reservation*>(operation->reservation);
  operation->reservation = nullptr;
  if (reservation == nullptr) return;
  reservation->owner = nullptr;
  delete reservation;
}

FXVUserDAOperation* findUserOperation(int32_t id) {
  Registry& all = registry();
  std::lock_guard hold(all.lock);
  auto found = std::find_if(all.operations.begin(), all.operations.end(),
                            [id](FXVUserDAOperation* operation) { return operation->getId() == id; });
  return found != all.operations.end() ? *found : nullptr;
}

FXVUserDAOperation* findUserOperationByCallback(intptr_t key) {
  Registry& all = registry();
  std::lock_guard hold(all.lock);
  auto found = std::find_if(all.operations.begin(), all.operations.end(),
                            [key](FXVUserDAOperation* operation) { return operation->getKey() == key; });
  return found != all.operations.end() ? *found : nullptr;
}
