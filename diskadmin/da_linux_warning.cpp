#include "diskadmin/da_linux_warning.h"

#include "appframe/message_box_params.h"
#include "appframe/widget_creators.h"
#include "disk/da_ids.h"
#include "disk/fs_kind.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"
#include "operations/fs_texts.h"
#include "widgets/dialogs/message_box.h"

namespace {

constexpr uint32_t kWarningWithOffer = 12;
constexpr int kWarningText = 1303;
constexpr uint32_t kOkCancelOkDefault = 0x10000003;
constexpr char16_t kLinuxWarningKey[] = u"LinuxWarning";

}  // namespace

bool confirmLinuxPartitionOperation(FXWindow* parent, const FXVDaBrowserItem* item) {
  item->selectInEngine();
  const auto* holder = daItemAs<FXVDaHolder>(item);
  const int32_t kind = holder != nullptr && holder->isLoaded()
                           ? holder->fsKind
                           : int32_t(diskadmin::daQuery(da_qry::kFsType));
  if (diskadmin::daQuery(da_qry::kReplacesFileSystem) != 0 || !fs_kind_is_linux(kind)) return true;
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = kWarningWithOffer;
  request.text = diskadmin::pattern(kWarningText, {DaProcessor::FsKindName(kind, 0)});
  request.settingKey = FXUnicodeString::fromUtf16(kLinuxWarningKey);
  request.buttons = kOkCancelOkDefault;
  // The program's one box maker when it registered one; it also keeps the don't-show answer.
  const auto& makeBox = fxvWidgetCreators().messageBox;
  const uint32_t answer = makeBox ? makeBox(request) : showMessageBox(request);
  return (answer & 0x1) != 0;
}
