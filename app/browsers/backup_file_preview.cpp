// The archive file preview: what a pointed-at file holds, and the graph of its disks.
#include "app/browsers/backup_file_preview.h"

#include <algorithm>
#include <string>

#include "app/browsers/point_time.h"
#include "app/files/file_browser.h"
#include "app/files/literal_text.h"
#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/reader_archive.h"
#include "imaging/fwriter/check_volume_header.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "operations/engine_seam.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/message_types.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_arg.h"
#include "widgets/richtext/text_view.h"

namespace {

using DaProcessor::Engine;

// Digits a volume number may add to a name, before the extension.
constexpr size_t kVolumeDigits = 10;
// The browser's change message to its target.
constexpr uint32_t kBrowserChangeMessage = 38;
// The disk browser's kind of whole disks, shown in the graph.
constexpr int32_t kDiskKind = 5;
constexpr uint32_t kEverythingChanged = 0xffffffff;

// The browser's target and message id, which the browser keeps to itself.
struct BrowserTarget : FXVBrowser {
  static void tell(FXVBrowser& browser) {
    FXObject* const receiver = browser.*(&BrowserTarget::target);
    if (receiver == nullptr) return;
    const uint32_t id = browser.*(&BrowserTarget::messageId);
    receiver->handle(nullptr, fxsel(kBrowserChangeMessage, id), nullptr);
  }
};

// The name with room for the volume check's answer: ten digits more and the terminator.
std::u16string checkedBuffer(const FXUnicodeString& name) {
  std::u16string buffer(name.text(), size_t(name.length()));
  buffer.resize(buffer.size() + kVolumeDigits + 1, u'\0');
  return buffer;
}

}  // namespace

FX_REGISTER_CLASS(FXVBackupFilePreview, FXVFileDefaultPreview, nullptr);

FXUnicodeString archiveCommentText(const char* bytes) {
  if (bytes == nullptr) return fxcataloguetext(FXVBackupFilePreview::NoCommentText);
  const auto* units = reinterpret_cast<const unsigned char*>(bytes);
  if (units[0] == 0xFF && units[1] == 0xFE) {
    std::u16string text;
    for (const unsigned char* at = units + 2; at[0] != 0 || at[1] != 0; at += 2)
      text.push_back(char16_t(at[0] | (at[1] << 8)));
    return FXUnicodeString::fromUtf16(text.c_str());
  }
  return FXUnicodeString::fromCodepage(bytes, "BOCU-1");
}

FXVBackupFilePreview::FXVBackupFilePreview(FXComposite* parent, FXVBrowser* browser)
    : FXVFileDefaultPreview(parent, browser) {
  diskBrowser = new FXVDaBrowser(dynamic_cast<FXVelmoraApp*>(getApp()), nullptr, 0);
  diskBrowser->setMode(0);
  diskBrowser->setKindInSecondSet(kDiskKind, false, false);
  infoFrame = new FXPacker(this, 0xc00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  graphFrame = new FXPacker(this, 0x1400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  graphView = new FXVPreviewDaGraphView(graphFrame, diskBrowser, 0xc00);
  textView = new FXVTextView(infoFrame, nullptr, 0, 0x118c00, 0, 0, 0, 0);
  textView->setBackColor(getBackColor());
}

FXVBackupFilePreview::~FXVBackupFilePreview() {
  detachArchive();
  // The graph listens to the disk browser until it goes: it goes first.
  if (graphFrame != nullptr) {
    graphFrame->destroy();
    delete graphFrame;
  }
  if (diskBrowser != nullptr) diskBrowser->Release();
}

void FXVBackupFilePreview::layout() {
  const int32_t w = width - getPadLeft() - getPadRight();
  const int32_t nameHeight = nameLabel != nullptr ? nameLabel->getDefaultHeight(w) : 0;
  int32_t graphHeight = graphFrame != nullptr ? graphFrame->getDefaultHeight(w) : 0;
  const int32_t rest = height - nameHeight - getPadTop();
  graphHeight = std::min(graphHeight, rest / 2);
  if (nameLabel != nullptr) nameLabel->position(getPadLeft(), getPadTop() / 2, w, nameHeight);
  if (infoFrame != nullptr)
    infoFrame->position(0, getPadTop() + nameHeight, width, rest - graphHeight);
  if (graphFrame != nullptr) {
    if (archiveState & StateOpened) {
      graphFrame->position(0, getPadTop() + nameHeight + rest - graphHeight, width, graphHeight);
      graphFrame->show();
    } else {
      graphFrame->hide();
    }
  }
  flags &= ~uint32_t(FlagNeedsLayout);
}

void FXVBackupFilePreview::detachArchive() {
  if (archiveComputer == 0) return;
  const intptr_t saved = Engine().Query(da_qry::kCurrentComputer);
  Engine().Command(da_cmd::kSelectComputer, archiveComputer);
  Engine().Command(da_cmd::kCloseComputer, 0);
  if (saved != archiveComputer) Engine().Command(da_cmd::kSelectComputer, saved);
  archiveComputer = 0;
  imageReader = nullptr;
}

void FXVBackupFilePreview::fail(FXVFileBrowserItem& item, int32_t textSlot) {
  textView->setText(fxcataloguetext(textSlot));
  archiveState = 0;
  shownName = FXUnicodeString();
  item.setFlags(item.getFlags() | MarkNotArchive);
  if (browser != nullptr) BrowserTarget::tell(*browser);
  requestLayout();
}

void FXVBackupFilePreview::setItem(const FXVBrowserItem* given) {
  // The panel hands over its own copy: the marks go on it, and back to the browser below.
  auto* item = const_cast<FXVFileBrowserItem*>(FXVFileBrowser::asFileItem(given));
  if (item == nullptr || !item->exists()) return;
  FXVFileDefaultPreview::setItem(item);
  const FXUnicodeString name = item->targetName();
  std::u16string checkedName = checkedBuffer(name);
  i_dir* const parentDir = item->targetParentDir();
  std::unique_ptr<i_dir> dir = parentDir != nullptr ? parentDir->open_self() : nullptr;
  if (dir == nullptr) return;
  uint32_t volumeNumber = 0;
  if (backupmedia::CheckArchiveVolumeHeader(*dir, checkedName.data(), volumeNumber) != 0 ||
      checkedName.back() != u'\0') {
    fail(*item, NotArchiveText);
    return;
  }
  int32_t error = 0;
  std::unique_ptr<backupmedia::MultiFileArchiveReader> volumes =
      backupmedia::CreateMultiFileArchiveReader(
          *dir, name.text(), std::make_unique<DummyMultiFileArchiveCallBack>(), error);
  dir.reset();
  if (volumes == nullptr) {
    fail(*item, error == 18 ? MissingVolumeText : NotArchiveText);
    return;
  }
  const FXUnicodeString path = item->description();
  if (!shownName.empty() && shownName == path) return;
  shownName = path;
  detachArchive();
  FXUnicodeString text;
  std::unique_ptr<BackupImageReader> reader;
  uint32_t mark = 0;
  archiveState = 0;
  if (OpenBackupImageReader(std::move(volumes), reader) == nullptr && reader != nullptr)
    mark = examine(std::move(reader), volumeNumber,
                   FXUnicodeString::fromUtf16(checkedName.c_str()), text);
  textView->setText(text);
  requestLayout();
  item->setFlags(item->getFlags() | mark);
  if (browser != nullptr && browser->getCurrentItem() != nullptr &&
      browser->getCurrentItem()->equals(item))
    browser->makeCurrent(item, true);
}

uint32_t FXVBackupFilePreview::examine(std::unique_ptr<BackupImageReader> reader,
                                       uint32_t volumeNumber, const FXUnicodeString& volumeName,
                                       FXUnicodeString& text) {
  imageReader = reader.get();
  const FXUnicodeString comment = archiveCommentText(imageReader->GetComment());
  FXUnicodeString date;
  FXUnicodeString size;
  const bool unprotected = imageReader->CheckPassword("", 0);
  bool opened = false;
  if (unprotected) {
    opened = attachAndDescribe(std::move(reader), date, size);
    if (!opened) return 0;
  }
  const MessageArg arguments[] = {MessageArg(literalMarkup(comment)),
                                  MessageArg(date),
                                  MessageArg(size),
                                  MessageArg(volumeNumber),
                                  MessageArg(literalMarkup(volumeName)),
                                  MessageArg(opened ? 1 : 0)};
  text = formatMessage(fxcataloguetext(DetailsText), arguments, 6);
  if (opened) {
    archiveState |= StateOpened;
    return MarkArchive;
  }
  reader.reset();
  imageReader = nullptr;
  archiveState |= StateProtected;
  text.append(FXUnicodeString::fromUtf16(u"\n\n<bold>"));
  text.append(fxcataloguetext(ProtectedText));
  text.append(FXUnicodeString::fromUtf16(u"</bold>"));
  return MarkProtected;
}

bool FXVBackupFilePreview::attachAndDescribe(std::unique_ptr<BackupImageReader> reader,
                                             FXUnicodeString& date,
                                             FXUnicodeString& size) {
  // The engine's selection before the attach comes back after the detach, whatever it was.
  const intptr_t selectedBefore = Engine().Query(da_qry::kCurrentComputer);
  Engine().Command(da_cmd::kOpenArchive,
                   reinterpret_cast<intptr_t>(new resizer::ReaderArchive(std::move(reader))));
  if (Engine().Query(da_qry::kLastError) != 0) {
    // A refused archive was released by the engine with its reader.
    imageReader = nullptr;
    if (Engine().Query(da_qry::kCurrentComputer) != selectedBefore && selectedBefore != 0)
      Engine().Command(da_cmd::kSelectComputer, selectedBefore);
    return false;
  }
  archiveComputer = Engine().Query(da_qry::kCurrentComputer);
  diskBrowser->changed(kEverythingChanged);
  date = pointDateText(Engine().Query(da_qry::kBackupSetTime));
  size = previewSizeText(imageReader->GetDataSize());
  graphView->FXVDaGraphView::update(kEverythingChanged);
  detachArchive();
  if (selectedBefore != 0 && Engine().Query(da_qry::kCurrentComputer) != selectedBefore)
    Engine().Command(da_cmd::kSelectComputer, selectedBefore);
  return true;
}

FXVPreview* makeBackupFilePreview(FXVPreviewPanel* panel, FXVBrowser* browser) {
  return new FXVBackupFilePreview(panel, browser);
}
