#pragma once
// The frame of every wizard: a modal dialog that shows one page at a time. A wizard appends page
// descriptors in its constructor; a page's object and window are made when the page is entered
// and, unless its descriptor keeps them, destroyed when it is left. The dialog owns navigation:
// Next and Back with a history of the pages passed, hooks through which a derived wizard orders
// the pages and may refuse a step, the banner with the page's title and description, the button
// captions, and nested wizards that run inside one page of an outer wizard and share its window.
// GUI thread only.

#include <climits>
#include <cstdint>

#include "appframe/wizard/wizard_item_info.h"
#include "toolkit/windows/dialog_box.h"

class FXDragCorner;
class FXHorizontalFrame;
class FXIcon;
class FXLabel;
class FXMenuPane;
class FXSwitcher;
class FXVGradientFrame;
class FXVTextView;
class FXVWizardButton;
class FXVerticalFrame;

class FXVWizardDialog : public FXDialogBox {
  FX_CLASS(FXVWizardDialog)

 public:
  // Option bits read by the wizard; the others go to the dialog box.
  enum : uint32_t {
    WizardDragCorner = 0x400000,
    WizardNested = 0x8000000,
    WizardHelpButton = 0x10000000,
    WizardBackButton = 0x20000000,
    WizardNextButton = 0x40000000,
    WizardCancelButton = 0x80000000,
  };
  // Message identifiers.
  enum : uint32_t {
    IdHelpTopic = 32,
    IdWindowText = 33,
    IdHelp = 62,
    IdCancel = 67,
    IdBack = 69,
    IdNext = 70,
    IdTitle = 73,
    IdDescription = 74,
    IdMenuCommand = 77,
    IdFirstPage = 10076,
    IdLastPage = 20076,
  };
  // The current page id before the first page and after the last.
  static constexpr int32_t BeforeFirst = -1;
  static constexpr int32_t AfterLast = INT_MAX;

  FXVWizardDialog(FXWindow* owner, const FXUnicodeString& title, FXIcon* sideImage,
                  FXIcon* bannerImage, FXIcon* lowerSideImage, const FXUnicodeString& firstText,
                  const FXUnicodeString& secondText, uint32_t options, int32_t x = 0,
                  int32_t y = 0, int32_t width = 0, int32_t height = 0, int32_t hSpacing = 4,
                  int32_t vSpacing = 4);
  FXVWizardDialog(FXApp* application, const FXUnicodeString& title, FXIcon* sideImage,
                  FXIcon* bannerImage, FXIcon* lowerSideImage, const FXUnicodeString& firstText,
                  const FXUnicodeString& secondText, uint32_t options, int32_t x = 0,
                  int32_t y = 0, int32_t width = 0, int32_t height = 0, int32_t hSpacing = 4,
                  int32_t vSpacing = 4);
  ~FXVWizardDialog() override;
  FXVWizardDialog(const FXVWizardDialog&) = delete;
  FXVWizardDialog& operator=(const FXVWizardDialog&) = delete;

  // The window operations; show, hide and the window-text table are the parent's when nested.
  void create() override;
  void destroy() override;
  void show() override;
  void hide() override;
  int32_t lookupShellValue(FXWindow* window) override;
  void addShellValue(uint32_t key, FXWindow* window, int32_t value) override;
  void setShellValue(uint32_t key, int32_t value) override;
  int32_t getMinWidth() override;
  int32_t getMinHeight() override;

  // The hooks of a derived wizard, in this order.
  virtual int32_t nextPageId(int32_t id);
  virtual int32_t backPageId(int32_t id);
  virtual int32_t mapPageId(int32_t id);
  virtual void onFinish();
  virtual FXMenuPane* createWindowMenu(FXWindow* owner, FXObject* target);
  virtual void onMenuCommand();
  using FXId::getApp;
  virtual FXApp* getApp();
  virtual void updatePageFrame(FXVWizardItemInfo* descriptor);
  virtual FXVWizardPage* createPage(FXVWizardItemInfo* descriptor);
  virtual int32_t onPageUpdate(FXObject* sender, int32_t pageId, void* data);
  virtual int32_t onPageCommand(FXObject* sender, int32_t pageId, void* data);
  virtual int32_t onPageChange(FXObject* sender, int32_t pageId, void* data);
  virtual int32_t canGoForward(int32_t nextId);
  virtual bool canGoBack(int32_t targetId);
  virtual void onEnterPage(int32_t id);
  virtual void onLeavePage(int32_t id);
  virtual void onPageShown(int32_t id);
  virtual int32_t canClose();

  // Copies the descriptor to the head of the page list.
  void appendPage(const FXVWizardItemInfo& descriptor);
  // The descriptor of the mapped id, its id-as-reached set to `id`; none when absent.
  FXVWizardItemInfo* findPage(int32_t id);
  // The next existing page from `start` (0: after the current page); keeps the sign.
  int32_t findNextPage(int32_t start);
  void switchToPage(int32_t id);
  void holdButtons();
  void releaseButtons();
  void releasePages();
  void beginWait();
  void endWait();
  void notifyPageChange();
  void setBannerColors(uint32_t gradientColour, uint32_t backColour);
  void setBannerTextColor(uint32_t colour);

  int32_t getCurrentPageId() const { return currentPageId; }
  int32_t getAnchorPageId() const { return anchorPageId; }
  int32_t getPageCount() const { return pageCount; }
  int32_t getHighestPageId() const { return highestPageId; }
  FXVWizardItemInfo* getPageList() const { return pageList; }
  FXVWizardItemInfo* getHistory() const { return history; }
  FXVWizardDialog* getActiveWizard() const { return activeWizard; }
  FXVWizardDialog* getParentWizard() const { return parentWizard; }
  // The page object of the current page; none when it has none.
  FXVWizardPage* currentPage();
  FXVWizardButton* getCancelButton() const { return cancelButton; }
  FXVWizardButton* getNextButton() const { return nextButton; }
  FXVWizardButton* getBackButton() const { return backButton; }
  FXVWizardButton* getHelpButton() const { return helpButton; }
  FXVGradientFrame* getBanner() const { return banner; }
  FXSwitcher* getLayoutSwitcher() const { return layoutSwitcher; }
  FXVTextView* getTitleView() const { return titleView; }
  FXVTextView* getDescriptionView() const { return descriptionView; }
  FXHorizontalFrame* getSideLayout() const { return sideLayout; }
  FXVerticalFrame* getBannerLayout() const { return bannerLayout; }
  const FXUnicodeString& getFirstText() const { return firstText; }
  const FXUnicodeString& getSecondText() const { return secondText; }
  bool isNestedWizard() const { return parentWizard != nullptr; }

  int32_t onClose(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHelpTopic(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdWindowText(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCancel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdBack(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdTitle(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDescription(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdMenu(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdPage(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdPage(FXObject* sender, uint32_t selector, void* data);
  int32_t onChgPage(FXObject* sender, uint32_t selector, void* data);

 protected:
  // Fields in the order of the data model.
  FXVWizardItemInfo* pageList = nullptr;
  FXVWizardItemInfo* history = nullptr;
  FXIcon* sideImage = nullptr;
  FXIcon* bannerImage = nullptr;
  FXIcon* lowerSideImage = nullptr;
  FXVWizardButton* cancelButton = nullptr;
  FXVWizardButton* nextButton = nullptr;
  FXVWizardButton* backButton = nullptr;
  FXVWizardButton* helpButton = nullptr;
  FXVGradientFrame* banner = nullptr;
  FXSwitcher* layoutSwitcher = nullptr;
  FXLabel* upperSideLabel = nullptr;
  FXHorizontalFrame* sideLayout = nullptr;
  FXVerticalFrame* bannerLayout = nullptr;
  FXVerticalFrame* bannerTextColumn = nullptr;
  FXVerticalFrame* sidePanel = nullptr;
  FXHorizontalFrame* bannerRow = nullptr;
  FXVTextView* titleView = nullptr;
  FXVTextView* descriptionView = nullptr;
  FXLabel* bannerImageLabel = nullptr;
  FXLabel* lowerSideLabel = nullptr;
  int32_t pageCount = 0;
  int32_t currentPageId = BeforeFirst;
  int32_t anchorPageId = -1;
  bool savedNextState = false;
  FXUnicodeString firstText;
  FXUnicodeString secondText;
  FXVWizardDialog* activeWizard = this;
  FXVWizardDialog* parentWizard = nullptr;
  int32_t minimumWidth = 450;
  int32_t minimumHeight = 350;
  int32_t highestPageId = 0;

 private:
  void construct(FXIcon* side, FXIcon* bannerPicture, FXIcon* lowerSide,
                 const FXUnicodeString& first, const FXUnicodeString& second, uint32_t options);
  void takeParentWidgets();
  void buildWidgets(uint32_t options);
  void buildButtons(FXComposite* strip, uint32_t options);
  void buildLayouts();
  bool isNested() const { return isNestedWizard(); }
  FXShell* textShell();
  void setCommonButtonWidth();
  int32_t closeOrAccept();
  void pushHistory();
  void popHistory();
  void leaveCurrentPage(FXVWizardItemInfo* left);
  void enterPage(FXVWizardItemInfo* descriptor);
  void enterNestedWizard(FXVWizardItemInfo* descriptor);
  void deleteDescriptor(FXVWizardItemInfo* descriptor);
};
