#include "diskadmin/tests/screens/screens_dialogs.h"

#include <string>

#include "operations/engine_seam.h"

#include "diskadmin/da_fs_combo_box.h"
#include "diskadmin/da_label_field.h"
#include "diskadmin/da_operation.h"
#include "diskadmin/da_operation_dialog.h"
#include "diskadmin/da_pt_combo_box.h"
#include "diskadmin/da_resizer.h"
#include "diskadmin/da_spinner.h"
#include "diskadmin/tests/screens/screens_app.h"
#include "diskadmin/tests/screens/screens_engine.h"
#include "diskadmin/tests/screens/screens_report.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/matrix.h"
#include "toolkit/layout/packer.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/windows/root_window.h"
#include "widgets/controls/follow_box.h"
#include "widgets/controls/spinner.h"

namespace screens {
namespace {

using namespace engine;

constexpr uint32_t kCentred = 4;
// Every update a field knows: find the item, list the choices, read the values.
constexpr uint32_t kEveryUpdate = 0x511;
constexpr uint32_t kFillX = LayoutStretchX;
constexpr int32_t kSpinnerColumns = 12;
// Size and free space in bytes with a unit, stepping by cylinders.
constexpr uint32_t kBytesByCylinder = SpinnerSizeMode | SpinnerCylinderStep;
// The resizer's drags: both grips and the whole segment.
constexpr uint32_t kEveryDrag = FollowBoxLeftGrip | FollowBoxRightGrip | FollowBoxMoveSegment;

// The dialog's field ids, each a change notice the dialog answers with an update.
enum : uint32_t {
  IdFileSystem = FXVDaOperationDialog::IdFirstField,
  IdPrimary,
  IdLabel,
  IdSize,
  IdResizer,
  IdFreeBefore,
  IdFreeAfter,
};

// The resizer, telling the harness where the engine placed the partition when a drag ends.
class ReportingResizer : public FXVDaResizer {
 public:
  using FXVDaResizer::FXVDaResizer;
  bool canRelease() override {
    const bool released = FXVDaResizer::canRelease();
    say("placed " + std::to_string(DaProcessor::Engine().Query(kComputedStart)) + " " +
        std::to_string(DaProcessor::Engine().Query(kComputedSize)));
    return released;
  }
};

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

FXMatrix* rowsOf(FXVDaOperationDialog& dialog) {
  return new FXMatrix(dialog.getContentFrame(), 2, MatrixByColumns | kFillX, 0, 0, 0, 0, 0, 0, 0,
                      0, 8, 6);
}

void caption(FXComposite* rows, const char16_t* words) {
  new FXLabel(rows, text(words), nullptr, LayoutMiddleY, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The first free-drag spot of the right grip, in the middle of the bar.
void sayGrip(FXVDaResizer& resizer) {
  const int32_t middle = resizer.getHeight() / 2;
  int32_t first = -1;
  int32_t last = -1;
  for (int32_t x = 0; x < resizer.getWidth(); ++x) {
    if (resizer.hitTest(x, middle) != FXVFollowBox::RightHandle) continue;
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return say("FAIL the resizer shows no right grip");
  sayPoint("grip", resizer, (first + last) / 2, middle);
}

bool run(ScreensApp& application, FXVDaOperationDialog& dialog, std::function<void()> stands) {
  dialog.build(OperationAcceptButton | OperationCancelButton, OperationAcceptButton);
  dialog.addPendingUpdate(kEveryUpdate);
  application.report = [&dialog, stands = std::move(stands)] {
    sayBox("dialog", dialog);
    if (stands) stands();
  };
  return dialog.execute(kCentred) != 0;
}

}  // namespace

bool runCreateDialog(ScreensApp& application, FXVDaOperation& operation) {
  FXVDaOperationDialog dialog(application.getRootWindow(), text(u"Create partition"),
                              text(u"A new partition in the free space."), nullptr, &operation,
                              FXVDaOperationDialog::AlwaysAccept);
  FXMatrix* rows = rowsOf(dialog);
  caption(rows, u"File system:");
  new FXVDaFSComboBox(rows, operation.getDaProcessor(), &dialog, IdFileSystem, kFillX);
  caption(rows, u"Partition:");
  new FXVDaPTComboBox(rows, &dialog, IdPrimary, kFillX);
  caption(rows, u"Label:");
  new FXVDaLabelField(rows, &dialog, IdLabel, kFillX);
  caption(rows, u"Size:");
  new FXVSpinnerDA(rows, kSpinnerColumns, kRequestedSize, kComputedSize, &dialog, IdSize,
                   kBytesByCylinder);
  return run(application, dialog, nullptr);
}

bool runResizeDialog(ScreensApp& application, FXVDaOperation& operation) {
  FXVDaOperationDialog dialog(application.getRootWindow(), text(u"Resize partition"),
                              text(u"Drag the partition's edges, or type its size."), nullptr,
                              &operation, 0);
  auto* resizer = new ReportingResizer(dialog.getContentFrame(), &dialog, IdResizer,
                                   kEveryDrag | kFillX);
  FXMatrix* rows = rowsOf(dialog);
  caption(rows, u"Free space before:");
  new FXVSpinnerDAFreeBefore(rows, kSpinnerColumns, &dialog, IdFreeBefore, SpinnerSizeMode);
  caption(rows, u"Partition size:");
  new FXVSpinnerDA(rows, kSpinnerColumns, kRequestedSize, kComputedSize, &dialog, IdSize,
                   kBytesByCylinder);
  caption(rows, u"Free space after:");
  new FXVSpinnerDAFreeAfter(rows, kSpinnerColumns, &dialog, IdFreeAfter, SpinnerSizeMode);
  // Accepted once the place or the size differs from the partition's own.
  dialog.watch(kComputedStart);
  dialog.watch(kComputedSize);
  dialog.watch(kFsKind);
  return run(application, dialog, [resizer] { sayGrip(*resizer); });
}

}  // namespace screens
