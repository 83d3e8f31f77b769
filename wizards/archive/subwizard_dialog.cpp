#include "wizards/archive/subwizard_dialog.h"

#include <memory>

#include "app/browsers/backup_file_preview.h"
#include "app/browsers/place_browser.h"
#include "app/browsers/place_items.h"
#include "app/browsers/tape_browser.h"
#include "app/browsers/tape_items.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "appframe/velmora_app.h"
#include "files/dir_kind.h"
#include "mounting/computer_entry.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/icon.h"
#include "toolkit/text/catalogue_text.h"
#include "wizards/art/wizard_art.h"

namespace subwizard {

// The history of recently used locations, in the settings.
constexpr char16_t kHistoryKey[] = u"FileHistory";
constexpr char kBannerPicture[] = "banner_url.png";
constexpr uint32_t kArchiveIconClearColour = 0xFF000000;
// The location browser's selection mode: a newly current item joins the selection.
constexpr uint32_t kLocationMode = 2;

// Gives a browser's reference back when building it fails half way.
struct ReleaseBrowser {
  void operator()(FXVBrowser* browser) const { browser->Release(); }
};

FXVelmoraApp* velmoraOf(FXApp* application) {
  auto* velmora = dynamic_cast<FXVelmoraApp*>(application);
  return velmora != nullptr ? velmora : FXVelmoraApp::current();
}

}  // namespace subwizard

FX_REGISTER_ABSTRACT_CLASS(FXVSubwizardDialog, FXVWizardDialog, nullptr);

uint32_t FXVSubwizardDialog::frameStyle(FXWindow* owner, uint32_t flags) {
  FXApp* application = owner != nullptr ? owner->getApp() : FXVelmoraApp::current();
  uint32_t style =
      application != nullptr && application->hasHelp() ? StyleWithHelp : StyleWithoutHelp;
  if (flags & SubwizardNested) style |= WizardNested;
  return style;
}

FXVSubwizardDialog::FXVSubwizardDialog(FXWindow* owner, uint32_t flags)
    : FXVWizardDialog(owner, FXUnicodeString(), nullptr, nullptr, nullptr, FXUnicodeString(),
                      FXUnicodeString(), frameStyle(owner, flags), 10, 10, 500, 400, 4, 4),
      subwizardFlags(flags) {
  try {
    setBannerImage(loadWizardPicture(getApp(), subwizard::kBannerPicture));
    locationBrowser = createLocationBrowser();
  } catch (...) {
    releaseBrowsers();
    throw;
  }
}

FXVSubwizardDialog::~FXVSubwizardDialog() { releaseBrowsers(); }

void FXVSubwizardDialog::releaseBrowsers() {
  // The location browser goes first: its delegation entries name the other two.
  if (locationBrowser != nullptr) locationBrowser->Release();
  if (placeBrowser != nullptr) placeBrowser->Release();
  if (tapeBrowser != nullptr) tapeBrowser->Release();
  locationBrowser = nullptr;
  placeBrowser = nullptr;
  tapeBrowser = nullptr;
  tapeParentItem.reset();
  if (archiveIcon != nullptr) getApp()->releaseObject(archiveIcon);
  archiveIcon = nullptr;
}

FXVSelectDriveBrowser* FXVSubwizardDialog::createLocationBrowser() {
  FXVelmoraApp* application = subwizard::velmoraOf(getApp());
  i_dir* root = GetComputerDirectory();
  std::unique_ptr<FXVSelectDriveBrowser, subwizard::ReleaseBrowser> browser(
      new FXVSelectDriveBrowser(root, application, this, IdLocationChanged));
  FXVFileBrowserItem rootItem(root);

  const uint32_t placeMode = (subwizardFlags & PlacesDelegateAll) ? PlaceModeAll : PlaceModeDefault;
  placeBrowser = new FXVBackupPlaceBrowser(application);
  browser->attachBrowser(&rootItem, placeBrowser->getRootItem(), placeBrowser, placeMode);
  if ((subwizardFlags & NoTapeDrives) == 0 && root != nullptr)
    attachTapeBrowser(browser.get(), root);

  browser->setKindMask(LocationFilterMode);
  browser->setHistorySection(FXUnicodeString::fromUtf16(subwizard::kHistoryKey));
  browser->loadHistory();
  browser->setFilters(fxcataloguetext(kFilterListText));
  browser->setMode(subwizard::kLocationMode);
  FileType archives;
  archives.pattern = FXUnicodeString::fromUtf16(u"*");
  archives.pattern += fxcataloguetext(kArchiveExtensionText);
  archiveIcon = getApp()->loadIcon(fxart_archive_file_icon.bytes, fxart_archive_file_icon.size, 0,
                                   subwizard::kArchiveIconClearColour, 0);
  archives.icon = archiveIcon;
  archives.previewFactory = makeBackupFilePreview;
  browser->addFileType(archives);
  browser->setCurrentItem(nullptr, false);
  return browser.release();
}

void FXVSubwizardDialog::attachTapeBrowser(FXVSelectDriveBrowser* browser, i_dir* root) {
  // For the computer root, folder 138 is a second object on the root itself: the drives hang
  // under an item of the root, as the places do.
  std::unique_ptr<i_dir> tapeFolder = root->open_special(dk_computer);
  if (tapeFolder == nullptr) return;
  // The tape browser's ".." leads here; it must outlive the tape browser.
  tapeParentItem = std::make_unique<FXVFileBrowserItem>(tapeFolder.get());
  tapeBrowser = new FXVTapeDriveBrowser(browser->getApp(), tapeParentItem.get());
  browser->attachBrowser(tapeParentItem.get(), tapeBrowser->getRootItem(), tapeBrowser, TapeMode);
}

bool FXVSubwizardDialog::isFileLocation() const {
  const FXVFileBrowserItem* item = locationBrowser ? locationBrowser->currentFileItem() : nullptr;
  if (item == nullptr) return false;
  const int32_t medium = item->mediaKind();
  return medium == FXVFileBrowserItem::KindFixed || medium == FXVFileBrowserItem::KindNetworkDrive;
}

bool FXVSubwizardDialog::isBackupPlace() const {
  const FXVBrowserItem* item = locationBrowser ? locationBrowser->getActiveItem() : nullptr;
  return item != nullptr && item->isMemberOf(&FXVBackupPlaceItem::classSlot);
}

bool FXVSubwizardDialog::isTapeDrive() const {
  const FXVBrowserItem* item = locationBrowser ? locationBrowser->getActiveItem() : nullptr;
  return item != nullptr && item->isMemberOf(&FXVTapeDriveItem::classSlot);
}

bool FXVSubwizardDialog::isNetworkLocation() const {
  const FXVFileBrowserItem* item = locationBrowser ? locationBrowser->currentFileItem() : nullptr;
  return item != nullptr && item->mediaKind() == FXVFileBrowserItem::KindNetworkDrive;
}

bool FXVSubwizardDialog::isNotFileLocation() const { return !isFileLocation(); }

bool FXVSubwizardDialog::isPlaceOrTape() const { return isBackupPlace() || isTapeDrive(); }

void FXVSubwizardDialog::setSideIcon(FXIcon* icon) {
  sideImage = icon;
  if (!isNestedWizard()) upperSideLabel->setIcon(icon);
}

void FXVSubwizardDialog::setBannerIcon(FXIcon* icon) {
  bannerImage = icon;
  if (!isNestedWizard()) bannerImageLabel->setIcon(icon);
}

void FXVSubwizardDialog::setBannerImage(FXIcon* icon) {
  lowerSideImage = icon;
  if (!isNestedWizard()) lowerSideLabel->setIcon(icon);
}
