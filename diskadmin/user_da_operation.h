#pragma once
// GUI operations that answer the engine's user-operation callbacks, and their process-wide
// registry. Ids come from the operations layer's registry of user operations, so a GUI operation
// never takes an id that a queued engine-side operation holds. The registry takes a lock: the
// commit's worker may delete an operation while the GUI thread looks one up.

#include <cstdint>

class FXVUserDAOperation {
 public:
  // Registered under a fresh id.
  FXVUserDAOperation();
  // Leaves the registry.
  virtual ~FXVUserDAOperation();
  FXVUserDAOperation(const FXVUserDAOperation&) = delete;
  FXVUserDAOperation& operator=(const FXVUserDAOperation&) = delete;

  virtual int32_t value();
  virtual void notify();
  virtual int32_t query();

  int32_t getId() const { return id; }
  intptr_t getKey() const { return key; }
  void setKey(intptr_t newKey) { key = newKey; }

 private:
  friend int32_t registerUserOperation(FXVUserDAOperation* operation);
  friend void unregisterUserOperation(FXVUserDAOperation* operation);

  int32_t id = 0;
  intptr_t key = 0;
  // The id's holder in the operations layer's registry.
  void* reservation = nullptr;
};

// Gives the operation the smallest id, from 1, that neither registry holds, appends it and
// returns the id.
int32_t registerUserOperation(FXVUserDAOperation* operation);
// Removes the operation (the destructor does this).
void unregisterUserOperation(FXVUserDAOperation* operation);
// The first registered operation with the id, or null.
FXVUserDAOperation* findUserOperation(int32_t id);
// The first registered operation whose key is the value, or null.
FXVUserDAOperation* findUserOperationByCallback(intptr_t key);
