#pragma once
// FXVSubwizardDialog: the frame of the wizards that work with image archives. It runs alone as a
// modal dialog, or nested in an outer wizard (flag SubwizardNested) whose frame it borrows as one
// page of kind 2. It owns the location browser, in which the user picks where an archive is or
// goes: the computer's drives and network, the backup places and the tape drives, each kind of
// place served by its own browser attached under the location browser's root. Six tests tell the
// derived wizards what kind of location is chosen. GUI thread only.

#include <cstdint>
#include <memory>

#include "appframe/wizard/wizard_dialog.h"

class FXIcon;
class FXVFileBrowserItem;
class i_dir;
class FXVBackupPlaceBrowser;
class FXVSelectDriveBrowser;
class FXVTapeDriveBrowser;

class FXVSubwizardDialog : public FXVWizardDialog {
  FX_CLASS(FXVSubwizardDialog)

 public:
  // Sub-wizard flags: the constructor's second argument; each class reads its own bits.
  enum : uint32_t {
    SubwizardNested = 0x1,    // runs inside the owner wizard's frame
    PlacesDelegateAll = 0x2,  // the place browser is attached with delegation mode 3, not 1
    NoTapeDrives = 0x4,       // no tape browser
    SubwizardSummary = 0x8,   // the subclasses' own use (e.g. open on the summary page)
    NoSummaryPage = 0x10,     // backup sub-wizard
    NoWelcomePage = 0x20,     // backup sub-wizard and create-image wizard
    NoLogonPage = 0x40,       // create-image wizard
  };
  // The browsers' change notices (type 38) reach the dialog under these ids. The first lies in
  // the range of the pages' ids: a subclass's own map entry for it wins over the range.
  enum : uint32_t {
    IdLocationChanged = 20076,
    IdSourceChanged = 20077,
  };
  // Frame styles with and without a help button.
  static constexpr uint32_t StyleWithHelp = 0xF2720000;
  static constexpr uint32_t StyleWithoutHelp = 0xE0720000;
  // The location browser's kind mask: everything but the CD/DVD recorders.
  static constexpr uint32_t LocationFilterMode = 247;
  // Delegation modes of the attached browsers.
  static constexpr uint32_t PlaceModeDefault = 1;
  static constexpr uint32_t PlaceModeAll = 3;
  static constexpr uint32_t TapeMode = 1;
  // Catalogue slots: the archive extension and the location browser's filter list.
  static constexpr int32_t kArchiveExtensionText = 182;
  static constexpr int32_t kFilterListText = 185;

  // owner: the main window when alone, the outer wizard when nested.
  FXVSubwizardDialog(FXWindow* owner, uint32_t flags);
  ~FXVSubwizardDialog() override;
  FXVSubwizardDialog(const FXVSubwizardDialog&) = delete;
  FXVSubwizardDialog& operator=(const FXVSubwizardDialog&) = delete;

  // The location tests; the active item is the location browser's (FXVBrowser::getActiveItem).
  // A file item whose medium is a local (131) or network (132) file system.
  virtual bool isFileLocation() const;
  virtual bool isBackupPlace() const;
  virtual bool isTapeDrive() const;
  // A file item on a network share (132).
  virtual bool isNetworkLocation() const;
  virtual bool isNotFileLocation() const;
  virtual bool isPlaceOrTape() const;

  // The frame's three pictures; each is stored and, unless nested, shown. Not owned.
  void setSideIcon(FXIcon* icon);
  void setBannerIcon(FXIcon* icon);
  void setBannerImage(FXIcon* icon);

  // The browsers stay the dialog's; a caller that keeps one takes its own reference.
  FXVSelectDriveBrowser* getLocationBrowser() const { return locationBrowser; }
  FXVBackupPlaceBrowser* getPlaceBrowser() const { return placeBrowser; }
  // Null without tape drives (flag NoTapeDrives, or no special folder 138).
  FXVTapeDriveBrowser* getTapeBrowser() const { return tapeBrowser; }
  uint32_t getSubwizardFlags() const { return subwizardFlags; }

 protected:
  // The frame style for these flags and the application's help.
  static uint32_t frameStyle(FXWindow* owner, uint32_t flags);
  // Builds the location browser with the place and tape browsers attached; called once by the
  // constructor, which keeps the answer.
  FXVSelectDriveBrowser* createLocationBrowser();

  // Fields in the order of the data model; each browser holds one reference of the dialog.
  FXVSelectDriveBrowser* locationBrowser = nullptr;
  FXVBackupPlaceBrowser* placeBrowser = nullptr;
  FXVTapeDriveBrowser* tapeBrowser = nullptr;
  uint32_t subwizardFlags = 0;

 private:
  void attachTapeBrowser(FXVSelectDriveBrowser* browser, i_dir* root);
  void releaseBrowsers();

  // Where ".." leads from the tape drives; kept while the tape browser lives.
  std::unique_ptr<FXVFileBrowserItem> tapeParentItem;
  // The archive file type's picture; the browser's file type points at it.
  FXIcon* archiveIcon = nullptr;
};
