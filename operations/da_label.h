#pragma once
// The volume label parameter of a create edit: the label kept is the engine's, read again by
// IsChanged; SetText writes into the pending edit and the engine's label writer cuts it to the
// file system's length. Engine thread.

#include <cstdint>

#include "core/control.h"

namespace DaProcessor {

class DaLabel : public Processor::Control {
 public:
  explicit DaLabel(Processor::Operation* owner);

  int32_t GetText(Processor::String& out) override;
  void SetText(const Processor::String& text) override;
  // Characters the pending edit's file system allows, as last read by IsChanged.
  virtual int32_t MaxLength() { return max_length_; }
  int32_t GetLimit() override { return MaxLength(); }
  bool IsChanged(int32_t code) override;

 private:
  Processor::String label_;
  int32_t max_length_ = 0;
};

}  // namespace DaProcessor
