#pragma once
// A toolkit document that keeps listener objects and broadcasts its notices to them: views and
// tool bars register by sending it (16, 0) and leave with (17, 0). GUI thread only.

#include <cstdint>
#include <set>

#include "toolkit/app/document.h"

class FXVDocument : public FXDocument {
  FX_CLASS(FXVDocument)

 public:
  // Every notice of a document carries this id.
  static constexpr uint32_t IdNotice = 60;

  FXVDocument() = default;

  // Sends every listener, in address order, (type, 60) with the document as sender.
  void notifyListeners(uint32_t type, void* data);
  const std::set<FXObject*>& getListeners() const { return listeners; }

  int32_t onAddListener(FXObject* sender, uint32_t selector, void* data);
  int32_t onRemoveListener(FXObject* sender, uint32_t selector, void* data);

 protected:
  std::set<FXObject*> listeners;  // not owned
};
