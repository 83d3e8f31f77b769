#pragma once
// FXVWizardDaSelectPage: the wizard page on which the user picks disks or partitions of a disk
// browser: a description, then either a partition list with a small tool bar or the bar graph
// with its colour legend, and optionally a line with the total size of what is picked (which
// Next then follows). While shown, the page is the browser's target and passes every change on
// to the target it took over. Base of the backup and safehold selection pages. GUI thread.

#include <cstdint>
#include <vector>

#include "appframe/wizard/wizard_page.h"
#include "core/ref_object.h"
#include "toolkit/app/loop_queue.h"
#include "toolkit/text/unicode_string.h"

class FXLabel;
class FXVBrowserItem;
class FXVDaBrowser;
class FXVExplorerToolbar;
class FXVWizardItemInfo;
class FXVerticalFrame;
struct FXClassSlot;

class FXVWizardDaSelectPage : public FXVWizardPage {
  FX_CLASS(FXVWizardDaSelectPage)

 public:
  // Page option bits.
  enum : uint32_t {
    OptionSizeLine = 0x1,    // the total size line, and Next follows the pick
    OptionGraph = 0x2,       // bar graph and legend instead of the list and its tool bar
    OptionListWide = 0x4,    // list options 0x84000C00
    OptionListDetails = 0x8,  // with OptionListWide: list options 0x84800C00
    // The list groups partitions under their disks; with OptionListWide each disk's header has
    // a check box that ticks the disk itself, so that a whole disk can be picked.
    OptionGroupByDisk = 0x20,
  };
  // The change notice the page takes from its browser: type 38, id 0.
  static constexpr uint32_t IdBrowserChange = 0;
  // The chore that takes disks too large to count out of the pick set.
  static constexpr uint32_t IdDropHugeDisks = 1;
  // The settings name of the page's partition list.
  static constexpr char16_t ListSettingsName[] = u"selectpagelist";
  // The operation that the tool bar's properties button runs.
  static constexpr uint32_t PropertiesOperation = 62;

  // The page's user data on its descriptor: the browser (one reference held), the options and
  // the description.
  class UserData : public Processor::RefObject {
   public:
    UserData(FXVDaBrowser* browser, uint32_t options, const FXUnicodeString& description);
    void Destroy() override { delete this; }

    FXVDaBrowser* browser;
    uint32_t options;
    FXUnicodeString description;

   private:
    ~UserData() override;
  };

  FXVWizardDaSelectPage() = default;
  ~FXVWizardDaSelectPage() override;

  // Makes the descriptor a page of the class with new user data {browser, options, description}.
  static void attachUserData(FXVWizardItemInfo& info, FXVDaBrowser* browser,
                             const FXUnicodeString& description, uint32_t options,
                             const FXClassSlot* pageClass);
  // The partition list's options for the page options.
  static uint32_t listOptionsFor(uint32_t pageOptions);

  int32_t setup(const FXVWizardSetup& record) override;
  void release() override;
  void onShown() override;
  void onLeave() override;
  void setUserData(Processor::RefObject* data) override;

  // Next disabled while the browser's pick set is empty.
  virtual void updateNextButton();
  virtual FXWindow* createList(FXComposite* parent);
  // The size line from the pick set; always 1.
  virtual int32_t updateSelectionSize(void* change);

  FXVDaBrowser* getBrowser() const { return browser; }
  uint32_t getOptions() const { return options; }
  const FXUnicodeString& getDescriptionText() const { return description; }
  FXObject* getSavedTarget() const { return savedTarget; }
  FXLabel* getSizeLabel() const { return sizeLabel; }
  FXVerticalFrame* getContent() const { return content; }

  int32_t onBrowserChange(FXObject* sender, uint32_t selector, void* data);
  int32_t onChoreDropHugeDisks(FXObject* sender, uint32_t selector, void* data);

  // A disk whose sectors do not fit the engine's 32-bit counts cannot be picked.
  static bool isHugeDisk(FXVBrowserItem* item);

 protected:
  FXVDaBrowser* browser = nullptr;
  uint32_t options = 0;
  FXUnicodeString description;
  FXObject* savedTarget = nullptr;
  uint32_t savedMessageId = 0;
  FXLabel* sizeLabel = nullptr;
  FXVerticalFrame* content = nullptr;

 private:
  void buildGraph();
  void buildList();
  void buildToolbar(FXComposite* panel, FXWindow* list);
  void buildSizeLine();
  void buildLegend();
  // The used bytes of the picked partitions, and whether anything that counts is picked (every
  // pick but a disk too large to count).
  struct PickTotal {
    uint64_t usedBytes = 0;
    bool counted = false;
  };
  PickTotal totalPicks();
  void showNextEnabled(bool enabled);

  // The picks not summed during the walk of the set (disks, partitions not loaded yet), kept
  // to spare an allocation each time.
  std::vector<FXVBrowserItem*> unsummed;
  uint64_t shownBytes = 0;
  bool sizeShown = false;

  // Pending while a disk too large to count waits to leave the pick set: a member may not leave
  // the set while the set still tells of its arrival.
  FXChore dropChore{};
};
