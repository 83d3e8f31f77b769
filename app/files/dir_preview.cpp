// The directory preview: a folder's details and the space of its volume, read on a worker.
#include "app/files/file_preview.h"

#include "app/files/file_browser.h"
#include "app/files/quiet_logon.h"
#include "core/size_text.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/message_types.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_arg.h"

namespace {

const FXMapEntry kDirPreviewMap[] = {
    fxmapentry<&FXVFileDirPreview::onChoreCalcData>(MsgChore, FXVFileDirPreview::IdCalcData),
};

}  // namespace

FXUnicodeString previewSizeText(uint64_t bytes) {
  const double size = double(bytes);
  return FXUnicodeString::fromUnicodeString(
      Processor::FormatSize(size, Processor::ChooseSizeUnit(size, 0), -1));
}

FX_REGISTER_CLASS(FXVFileDirPreview, FXVFileDefaultPreview, kDirPreviewMap);

FXVFileDirPreview::choreCalcData::choreCalcData(std::unique_ptr<i_dir> directory)
    : dir(std::move(directory)) {}

FXVFileDirPreview::choreCalcData::~choreCalcData() = default;

FXVFileDirPreview::FXVFileDirPreview(FXComposite* parent, FXVBrowser* browser)
    : FXVFileDefaultPreview(parent, browser) {
  typeLabel = new FXLabel(this, FXUnicodeString(), nullptr, 0x8400, 0, 0, 0, 0, 2, 2, 2, 10);
  spaceLabel = new FXLabel(this, FXUnicodeString(), nullptr, 0x28400, 0, 0, 0, 0, 2, 2, 2, 2);
}

FXVFileDirPreview::~FXVFileDirPreview() { stopTask(this, IdCalcData); }

void FXVFileDirPreview::setItem(const FXVBrowserItem* item) {
  // A result already queued is still delivered; the next one replaces its text.
  stopTask(this, 0);
  if (const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(item)) {
    std::unique_ptr<FXVFileBrowserItem> parentItem;
    const FXVFileBrowserItem* dirItem = file;
    if ((!file->exists() || file->isPlainFile()) && file->targetParentDir() != nullptr) {
      parentItem = std::make_unique<FXVFileBrowserItem>(file->targetParentDir());
      dirItem = parentItem.get();
    }
    FXVFileDefaultPreview::setItem(dirItem);
    startCalculation(*dirItem);
    spaceLabel->hide();
  }
  FXVFileDefaultPreview::setItem(item);
}

void FXVFileDirPreview::startCalculation(const FXVBrowserItem& dirItem) {
  const auto& file = static_cast<const FXVFileBrowserItem&>(dirItem);
  if (browser == nullptr || !browser->isListable(&file) || file.targetDir() == nullptr) return;
  std::unique_ptr<i_dir> directory = file.targetDir()->open_dir(u".");
  if (directory == nullptr) return;
  auto* record = new choreCalcData(std::move(directory));
  if (!startTask(this, &calculate, record)) delete record;
}

int32_t FXVFileDirPreview::calculate(void* argument) {
  auto* record = static_cast<choreCalcData*>(static_cast<FXVTaskArgument*>(argument));
  FXVThreadManager& manager = *record->manager;
  {
    QuietLogon quiet;
    record->dir->get_space(record->total, record->free, record->available);
  }
  const FXVTaskChore result{IdCalcData, record};
  postTaskChores(manager, &result, 1);
  return 0;
}

int32_t FXVFileDirPreview::onChoreCalcData(FXObject*, uint32_t, void* data) {
  auto* record = static_cast<choreCalcData*>(static_cast<FXVelmoraApp::choreParam*>(data));
  if (record != nullptr && record->dir != nullptr && record->dir->last_error == 0) {
    const MessageArg arguments[] = {MessageArg(previewSizeText(record->available)),
                                    MessageArg(previewSizeText(record->total))};
    spaceLabel->setText(formatMessage(fxcataloguetext(SpaceText), arguments, 2));
    spaceLabel->show();
  } else {
    spaceLabel->hide();
  }
  return 1;
}

FXVPreview* makeDirPreview(FXVPreviewPanel* panel, FXVBrowser* browser) {
  return new FXVFileDirPreview(panel, browser);
}
