#pragma once
// FXVBackupFilePage: the wizard page where the user picks where an image archive is or will be:
// a file in a folder, the safehold or a tape drive, shown through the location browser of the
// wizard. It returns to the last used archive ("LastFile"), proposes a free archive name in a
// chosen folder (worked out on a worker thread), completes a typed name with the archive
// extension and, for a backup, asks before an archive is written onto a partition that is
// itself backed up. The wizard owns both browsers; the page borrows them. GUI thread, except
// analyseItem.

#include <cstdint>

#include "wizards/framework/wizard_file_page.h"

class FXVDaBrowser;
class FXVFileBrowserItem;

class FXVBackupFilePage : public FXVWizardFilePage {
  FX_CLASS(FXVBackupFilePage)

 public:
  // Page option bits of this class (the others are the selector's).
  enum : uint32_t {
    OptionSelectLastFile = 0x1,
    OptionAnalyseOnEnter = 0x40,
    OptionCheckSources = 0x10000,
  };
  // Chores to the page.
  enum : uint32_t {
    IdAnalysed = 0,
    IdAnalyseRequest = 1,
  };
  // Options of a page the class factory made.
  static constexpr uint32_t FactoryOptions = 0x60C;

  // The descriptor's user data: location browser and options (the base's) and the backup's
  // source browser (none for a page that reads an archive).
  class UserData : public FXVWizardFilePage::UserData {
   public:
    UserData(FXVFileBrowser* location, FXVDaBrowser* sources, uint32_t options);
    FXVDaBrowser* getSourceBrowser() const { return sourceBrowser; }

   private:
    ~UserData() override = default;
    FXVDaBrowser* sourceBrowser;
  };

  FXVBackupFilePage();
  // Drops the page's queued chores first: an analysis that ends after the page is gone.
  ~FXVBackupFilePage() override;

  void setUserData(Processor::RefObject* data) override;
  void onShown() override;
  int32_t canGoForward() override;
  void showLocationNote(uint32_t mask) override;
  FXVBrowserItem* analyseItem(FXVBrowserItem* item) override;

  int32_t onAnalysed(FXObject* sender, uint32_t selector, void* data);
  int32_t onAnalyseRequest(FXObject* sender, uint32_t selector, void* data);

  FXVDaBrowser* getSourceBrowser() const { return sourceBrowser; }

 protected:
  // No current item, or only the location the selector made current.
  bool nothingChosen() const;
  // Back to "LastFile": its folder becomes the location, with OptionSelectLastFile the file is
  // selected too.
  void restoreLastFile();
  // The analysis of the item (a clone the call takes) on a worker thread, its result delivered
  // to onAnalysed by a chore.
  void analyseOnWorker(FXVBrowserItem* item);
  // A typed name without an extension becomes the name with the archive extension in its folder.
  FXVBrowserItem* completeExtension(FXVFileBrowserItem* item);
  // Whether the archive may go where the item is: not onto a backed-up partition or a volume
  // disk unless the user says so. Engine selection saved around.
  bool checkTargetNotSource(const FXVFileBrowserItem& item);
  bool checkTargetDisk(const FXVFileBrowserItem& item);
  // Whether an item of the source browser's pick set is that engine partition.
  bool isSourcePartition(intptr_t partition) const;
  // "LastFile" and the browser's history.
  void rememberChoice();

  FXVDaBrowser* sourceBrowser = nullptr;  // not owned
};
