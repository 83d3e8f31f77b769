#pragma once
// A class registered by a translation unit of its own, and what its static initialisation saw.

#include "toolkit/core/id.h"

class FXTestElsewhere : public FXId {
  FX_CLASS(FXTestElsewhere)

 public:
  static constexpr uint32_t IdEcho = 3;
  // Answers the data, read as a number, plus the identifier.
  int32_t onCmdEcho(FXObject* sender, uint32_t selector, void* data);
};

// The class's slot as findByName gave it right after the class's own registration, before main.
extern const FXClassSlot* elsewhereFoundBeforeMain;
