#include "diskadmin/tests/da_fixture.h"

#include "appframe/message_box_params.h"
#include "appframe/velmora_registry.h"
#include "core/message_catalogue.h"
#include "disk/da_ids.h"
#include "toolkit/controls/button.h"
#include "toolkit/tests/open_display.h"

namespace datest {
namespace {

// The settings in the test's folder, never beside the working directory.
class SettingsInFolder : public FXVRegistry {
 public:
  SettingsInFolder(const FXUnicodeString& application, const FXUnicodeString& vendor,
                   std::string path)
      : FXVRegistry(application, vendor), path(std::move(path)) {}
  FXUnicodeString fileName() const override {
    return FXUnicodeString::fromCodepageN(path.data(), int32_t(path.size()), "UTF-8");
  }
  std::string path;
};

const FXMapEntry recordingDialogMap[] = {
    fxmapentry<&RecordingPendingDialog::onCmdRecordText>(MsgCommand, FXVPendingDialog::IdSetText),
};

int32_t runBody(void* body) {
  (*static_cast<std::function<void()>*>(body))();
  return 1;
}

}  // namespace

FX_REGISTER_CLASS(RecordingPendingDialog, FXVBackupPendingDialog, recordingDialogMap);

int32_t RecordingPendingDialog::onCmdRecordText(FXObject* sender, uint32_t selector, void* data) {
  texts.push_back(text(*static_cast<const FXUnicodeString*>(data)));
  return FXVPendingDialog::onCmdSetText(sender, selector, data);
}

TestDaApp::TestDaApp(std::string settingsFile)
    : FXVBackupApp(FXUnicodeString::fromUtf16(u"DaTest"), FXUnicodeString::fromUtf16(u"Velmora"),
                   FXUnicodeString::fromUtf16(u"DaTest")),
      settingsFile(std::move(settingsFile)) {}

FXRegistry* TestDaApp::createRegistry() {
  return new SettingsInFolder(getAppName(), getVendorName(), settingsFile);
}

FXVDaPendingDialog* TestDaApp::createPendingDialog() {
  if (refuseDialog) return nullptr;
  ++dialogsMade;
  auto* dialog = new RecordingPendingDialog(dialogParent(), FXUnicodeString(), 0x320000, 0, 0, 0, 0,
                                            10, 10, 10, 10, 4, 4);
  return dialog;
}

uint32_t TestDaApp::isLocked() {
  ++rescans;
  if (isCommitting()) ++rescansDuringCommit;
  return rescanMask;
}

void TestDaApp::closePendingDialog() {
  if (auto* dialog = dynamic_cast<RecordingPendingDialog*>(pendingDialog))
    dialogTexts = dialog->texts;
  FXVBackupApp::closePendingDialog();
}

void TestDaApp::startDiskEngine() {
  if (startsEngine) FXVBackupApp::startDiskEngine();
}

void TestDaApp::onOperationStep(int32_t code) {
  if (beforeStep) beforeStep(code);
  FXVBackupApp::onOperationStep(code);
  if (pendingDialog == nullptr) return;
  afterStep.stepTotal = pendingDialog->getStepTotal();
  afterStep.stepPosition = pendingDialog->getStepProgress();
  afterStep.overallTotal = pendingDialog->getOverallTotal();
  afterStep.overallPosition = pendingDialog->getOverallProgress();
  afterStep.cancelEnabled = pendingDialog->getCancelButton()->isEnabled();
  afterStepOf[code] = afterStep;
}

void DaAppTest::SetUp() {
  AppTest::SetUp();
  // One application per process: the base's gives way to the disk-administration one.
  app.reset();
  if (&screenMode() != &grtest::kHeadless8) {
    grtest::CloseHeadlessScreen();
    grtest::PrepareHeadlessScreen(screenMode());
  }
  daApp.emplace(resources / "settings.ini");
  openDisplayWithDefaults(*daApp);
  fxvWidgetCreators().messageBox = [this](const FXVMessageBoxParams& params) {
    AskedBox box{params.kind, text(params.text), params.buttons, text(params.settingKey)};
    {
      std::lock_guard hold(boxesLock);
      boxes.push_back(box);
    }
    return answerBox ? answerBox(box) : 2u;
  };
  daApp->startsEngine = appStartsEngine;
  daApp->create();
}

void DaAppTest::TearDown() {
  daApp->destroy();
  daApp.reset();
  AppTest::TearDown();
}

std::vector<AskedBox> DaAppTest::askedBoxes() {
  std::lock_guard hold(boxesLock);
  return boxes;
}

void DaAppTest::onWorker(std::function<void()> body) { da().runInWorkerThread(runBody, &body); }

void queuePrimary(TestDaApp& app, intptr_t disk, uint32_t start, uint32_t size, int32_t fsKind) {
  const auto command = [&app](int code, intptr_t value) {
    app.runEngineCommand(code, int32_t(value));
  };
  command(da_cmd::kJournalOff, 0);
  command(da_cmd::kStepMark, 0);
  command(da_cmd::kSelectDisk, disk);
  command(da_cmd::kBeginCreate, 0);
  command(da_cmd::kTargetDisk, disk);
  command(da_cmd::kRequestedStart, start);
  command(da_cmd::kRequestedSize, size);
  command(da_cmd::kWantPrimary, 1);
  command(da_cmd::kFsType, fsKind);
  command(da_cmd::kFinishPending, 0);
  command(da_cmd::kJournalOff, 1);
}

std::u16string text(const FXUnicodeString& value) {
  return std::u16string(value.array(), size_t(value.length()));
}

std::u16string catalogueText(int slot) {
  const char16_t* found = CatalogText(slot);
  return found != nullptr ? std::u16string(found) : std::u16string();
}

}  // namespace datest
