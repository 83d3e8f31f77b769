#pragma once
// The file-system manager of the disk-administration screens: the operations layer's table of
// kinds, narrowed by what the application accepts.

#include <cstdint>

#include "operations/fs_manager.h"

class FXVDaProcessor;

class DaFsManager : public DaProcessor::FsManager {
 public:
  explicit DaFsManager(FXVDaProcessor* processor);

  // True exactly when the processor's application accepts the kind.
  virtual bool acceptsKind(int32_t kind) const;

  FXVDaProcessor* getProcessor() const { return processor; }

 private:
  FXVDaProcessor* processor;
};
