#include "diskadmin/da_fs_manager.h"

#include "diskadmin/da_app.h"
#include "diskadmin/da_processor.h"

DaFsManager::DaFsManager(FXVDaProcessor* processor) : processor(processor) {}

bool DaFsManager::acceptsKind(int32_t kind) const {
  auto* application = processor ? dynamic_cast<FXVDaApp*>(processor->getApp()) : nullptr;
  return application != nullptr && application->acceptsFileSystem(kind);
}
