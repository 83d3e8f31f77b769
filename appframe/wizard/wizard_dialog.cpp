#include "appframe/wizard/wizard_dialog.h"

#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_page.h"
#include "appframe/wizard/wizard_item_list.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/separator.h"
#include "toolkit/layout/switcher.h"
#include "toolkit/mdi/mdi_menu.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/windows/drag_corner.h"
#include "widgets/controls/gradient_frame.h"
#include "widgets/dialogs/message_box_buttons.h"
#include "widgets/richtext/text_view.h"

namespace {

// The window-text keys of the buttons in the shell's table.
enum : uint32_t { CancelTextKey = 1, NextTextKey = 2, BackTextKey = 3, HelpTextKey = 4 };

constexpr uint32_t ButtonOptions = 0x6100;
constexpr uint32_t NextButtonOptions = 0xC006100;

}  // namespace

static const FXMapEntry wizardDialogMap[] = {
    fxmapentry<&FXVWizardDialog::onClose>(MsgClose, 0),
    fxmapentry<&FXVWizardDialog::onCmdHelpTopic>(MsgCommand, FXVWizardDialog::IdHelpTopic),
    fxmapentry<&FXVWizardDialog::onCmdWindowText>(MsgCommand, FXVWizardDialog::IdWindowText),
    fxmapentry<&FXVWizardDialog::onCmdHelp>(MsgCommand, FXVWizardDialog::IdHelp),
    fxmapentry<&FXVWizardDialog::onCmdCancel>(MsgCommand, FXVWizardDialog::IdCancel),
    fxmapentry<&FXVWizardDialog::onCmdBack>(MsgCommand, FXVWizardDialog::IdBack),
    fxmapentry<&FXVWizardDialog::onCmdNext>(MsgCommand, FXVWizardDialog::IdNext),
    fxmapentry<&FXVWizardDialog::onCmdTitle>(MsgCommand, FXVWizardDialog::IdTitle),
    fxmapentry<&FXVWizardDialog::onCmdDescription>(MsgCommand, FXVWizardDialog::IdDescription),
    fxmapentry<&FXVWizardDialog::onCmdMenu>(MsgCommand, FXVWizardDialog::IdMenuCommand),
    fxmaprange<&FXVWizardDialog::onUpdPage>(MsgUpdate, FXVWizardDialog::IdFirstPage,
                                            FXVWizardDialog::IdLastPage),
    fxmaprange<&FXVWizardDialog::onCmdPage>(MsgCommand, FXVWizardDialog::IdFirstPage,
                                            FXVWizardDialog::IdLastPage),
    fxmaprange<&FXVWizardDialog::onChgPage>(MsgChanged, FXVWizardDialog::IdFirstPage,
                                            FXVWizardDialog::IdLastPage),
};
FX_REGISTER_ABSTRACT_CLASS(FXVWizardDialog, FXDialogBox, wizardDialogMap);

FXVWizardDialog::FXVWizardDialog(FXWindow* owner, const FXUnicodeString& title,
                                 FXIcon* sideImage, FXIcon* bannerImage, FXIcon* lowerSideImage,
                                 const FXUnicodeString& firstText,
                                 const FXUnicodeString& secondText, uint32_t options, int32_t x,
                                 int32_t y, int32_t width, int32_t height, int32_t hSpacing,
                                 int32_t vSpacing)
    : FXDialogBox(owner, title, options, x, y, width, height, 0, 0, 0, 0, hSpacing, vSpacing) {
  construct(sideImage, bannerImage, lowerSideImage, firstText, secondText, options);
}

FXVWizardDialog::FXVWizardDialog(FXApp* application, const FXUnicodeString& title,
                                 FXIcon* sideImage, FXIcon* bannerImage, FXIcon* lowerSideImage,
                                 const FXUnicodeString& firstText,
                                 const FXUnicodeString& secondText, uint32_t options, int32_t x,
                                 int32_t y, int32_t width, int32_t height, int32_t hSpacing,
                                 int32_t vSpacing)
    : FXDialogBox(application, title, options, x, y, width, height, 0, 0, 0, 0, hSpacing,
                  vSpacing) {
  construct(sideImage, bannerImage, lowerSideImage, firstText, secondText, options);
}

void FXVWizardDialog::construct(FXIcon* side, FXIcon* bannerPicture, FXIcon* lowerSide,
                                const FXUnicodeString& first, const FXUnicodeString& second,
                                uint32_t options) {
  sideImage = side;
  bannerImage = bannerPicture;
  lowerSideImage = lowerSide;
  firstText = first;
  secondText = second;
  activeWizard = this;
  if ((options & WizardNested) != 0 && getOwner() != nullptr) {
    parentWizard = static_cast<FXVWizardDialog*>(getOwner());
    takeParentWidgets();
  } else {
    buildWidgets(options);
  }
  pageCount = 0;
  currentPageId = BeforeFirst;
  anchorPageId = -1;
}

// A nested wizard shows its pages in the outer wizard's window; the banner stays the outer's.
void FXVWizardDialog::takeParentWidgets() {
  const FXVWizardDialog& outer = *parentWizard;
  cancelButton = outer.cancelButton;
  nextButton = outer.nextButton;
  backButton = outer.backButton;
  helpButton = outer.helpButton;
  layoutSwitcher = outer.layoutSwitcher;
  upperSideLabel = outer.upperSideLabel;
  lowerSideLabel = outer.lowerSideLabel;
  sideLayout = outer.sideLayout;
  bannerLayout = outer.bannerLayout;
  bannerTextColumn = outer.bannerTextColumn;
  sidePanel = outer.sidePanel;
  bannerRow = outer.bannerRow;
  titleView = outer.titleView;
  descriptionView = outer.descriptionView;
  bannerImageLabel = outer.bannerImageLabel;
}

void FXVWizardDialog::buildWidgets(uint32_t options) {
  FXComposite* strip = this;
  if ((options & WizardDragCorner) != 0) {
    strip = new FXHorizontalFrame(this, 0x401, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    new FXDragCorner(strip);
  }
  buildButtons(strip, options);
  new FXHorizontalSeparator(this, 0x8401, 0, 0, 0, 0, 1, 1, 0, 0);
  buildLayouts();
  if (getOwner() == nullptr) getApp()->setActiveWindow(this);
}

void FXVWizardDialog::buildButtons(FXComposite* strip, uint32_t options) {
  auto* row = new FXHorizontalFrame(strip, 5, 0, 0, 0, 0, 10, 10, 4, 4, 0, 0);
  auto spacer = [row] { new FXFrame(row, 0x300, 0, 0, 10, 10, 2, 2, 2, 2); };
  if ((options & WizardHelpButton) != 0 && getApp()->hasHelp()) {
    helpButton = new FXVWizardButton(row, catalogueText(2580), this, IdHelp, ButtonOptions, 2);
    addShellValue(HelpTextKey, helpButton, 1790);
  }
  if ((options & WizardBackButton) != 0) {
    spacer();
    backButton = new FXVWizardButton(row, catalogueText(2577), this, IdBack, ButtonOptions, 2);
    addShellValue(BackTextKey, backButton, 1787);
  }
  if ((options & WizardNextButton) != 0) {
    nextButton = new FXVWizardButton(row, catalogueText(2581), this, IdNext, NextButtonOptions, 2);
    addShellValue(NextTextKey, nextButton, 1791);
  }
  if ((options & WizardCancelButton) != 0) {
    spacer();
    cancelButton = new FXVWizardButton(row, catalogueText(2578), this, IdCancel, ButtonOptions, 2);
    addShellValue(CancelTextKey, cancelButton, 1788);
  }
}

void FXVWizardDialog::buildLayouts() {
  FXApp* application = getApp();
  layoutSwitcher = new FXSwitcher(this, 0xC00, 0, 0, 0, 0, 0, 0, 0, 0);
  sideLayout = new FXHorizontalFrame(layoutSwitcher, 0xC00, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  sidePanel = new FXVerticalFrame(sideLayout, 0x3800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  upperSideLabel = new FXLabel(sidePanel, FXUnicodeString(), sideImage, 0x400, 0, 0, 0, 0, 0, 0,
                               0, 0);
  lowerSideLabel = new FXLabel(sidePanel, FXUnicodeString(), lowerSideImage, 0x18, 0, 0, 0, 0, 0,
                               0, 0, 0);
  bannerLayout = new FXVerticalFrame(layoutSwitcher, 0xC00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  banner = new FXVGradientFrame(bannerLayout, 0x100400, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  banner->setGradientColor(
      application->getColor(FXVelmoraApp::ColorBannerGradient1).getColor());
  banner->setBackColor(application->getColor(FXVelmoraApp::ColorBannerGradient2));
  bannerRow = new FXHorizontalFrame(banner, 0x400, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  bannerTextColumn = new FXVerticalFrame(bannerRow, 0x400, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  titleView = new FXVTextView(bannerTextColumn, nullptr, 0, 0x250400, 0, 0, 0, 0);
  titleView->setTextColor(application->getColor(FXVelmoraApp::ColorBannerTitle).getColor());
  descriptionView = new FXVTextView(bannerTextColumn, nullptr, 0, 0x250420, 0, 0, 0, 0);
  descriptionView->setTextColor(application->getColor(FXVelmoraApp::ColorBannerText).getColor());
  bannerImageLabel = new FXLabel(bannerRow, FXUnicodeString(), bannerImage, 4, 0, 0, 0, 0, 2, 2,
                                 2, 2);
  bannerImageLabel->setBackColor(application->getColor(FXVelmoraApp::ColorBannerGradient2));
}

FXVWizardDialog::~FXVWizardDialog() {
  while (history != nullptr) popHistory();
  while (pageList != nullptr) {
    FXVWizardItemInfo* entry = pageList;
    pageList = entry->next;
    deleteDescriptor(entry);
  }
  if (getOwner() == nullptr && getApp()->getActiveWindow(false) == this)
    getApp()->setActiveWindow(nullptr);
}

void FXVWizardDialog::deleteDescriptor(FXVWizardItemInfo* descriptor) {
  delete descriptor->pageWindow;
  delete descriptor->pageObject;
  if (descriptor->kind == FXVWizardItemInfo::KindChoose &&
      (descriptor->flags & FXVWizardItemInfo::FlagKeepItems) == 0)
    deleteWizardItemList(descriptor->items);
  delete descriptor;
}

void FXVWizardDialog::create() {
  if (isNested() || hasPlatformWindow()) return;
  setCommonButtonWidth();
  FXDialogBox::create();
  handle(this, fxsel(MsgCommand, IdNext), nullptr);
  requestLayout();
}

void FXVWizardDialog::destroy() {
  if (!hasPlatformWindow()) return;
  if (currentPageId != AfterLast) switchToPage(AfterLast);
  releasePages();
  FXDialogBox::destroy();
}

void FXVWizardDialog::show() {
  if (isNested()) {
    parentWizard->show();
    return;
  }
  FXDialogBox::show();
}

void FXVWizardDialog::hide() {
  if (isNested()) {
    parentWizard->hide();
    return;
  }
  FXDialogBox::hide();
}

int32_t FXVWizardDialog::lookupShellValue(FXWindow* window) {
  if (isNested()) return parentWizard->lookupShellValue(window);
  return FXDialogBox::lookupShellValue(window);
}

void FXVWizardDialog::addShellValue(uint32_t key, FXWindow* window, int32_t value) {
  if (isNested()) {
    parentWizard->addShellValue(key, window, value);
    return;
  }
  FXDialogBox::addShellValue(key, window, value);
}

void FXVWizardDialog::setShellValue(uint32_t key, int32_t value) {
  if (isNested()) {
    parentWizard->setShellValue(key, value);
    return;
  }
  FXDialogBox::setShellValue(key, value);
}

int32_t FXVWizardDialog::getMinWidth() { return minimumWidth; }
int32_t FXVWizardDialog::getMinHeight() { return minimumHeight; }

int32_t FXVWizardDialog::nextPageId(int32_t id) { return id < highestPageId ? id + 1 : AfterLast; }
int32_t FXVWizardDialog::mapPageId(int32_t id) { return id; }
void FXVWizardDialog::onFinish() {}

FXMenuPane* FXVWizardDialog::createWindowMenu(FXWindow* owner, FXObject* target) {
  auto* menu = new FXMDIMenu(owner, target);
  new FXMenuSeparator(menu);
  new FXMenuCommand(menu, catalogueText(0), nullptr, this, IdMenuCommand);
  return menu;
}

void FXVWizardDialog::onMenuCommand() {}
FXApp* FXVWizardDialog::getApp() { return FXId::getApp(); }
int32_t FXVWizardDialog::onPageUpdate(FXObject*, int32_t, void*) { return 1; }
int32_t FXVWizardDialog::onPageCommand(FXObject*, int32_t, void*) { return 1; }
int32_t FXVWizardDialog::onPageChange(FXObject*, int32_t, void*) { return 1; }
int32_t FXVWizardDialog::canGoForward(int32_t) { return 1; }
bool FXVWizardDialog::canGoBack(int32_t) { return true; }
void FXVWizardDialog::onEnterPage(int32_t) {}
void FXVWizardDialog::onLeavePage(int32_t) {}
void FXVWizardDialog::onPageShown(int32_t) {}
int32_t FXVWizardDialog::canClose() { return 1; }

FXVWizardPage* FXVWizardDialog::currentPage() {
  if (currentPageId == BeforeFirst || currentPageId == AfterLast) return nullptr;
  FXVWizardItemInfo* descriptor = findPage(currentPageId);
  return descriptor != nullptr ? descriptor->pageObject : nullptr;
}

int32_t FXVWizardDialog::onClose(FXObject*, uint32_t, void*) {
  FXVWizardPage* page = currentPage();
  if (page != nullptr && page->handle(this, fxsel(MsgClose, getSelector()), nullptr) != 0)
    return 1;
  if (canClose() == 0) return 1;
  getApp()->stopModal(this, 0);
  hide();
  return 1;
}

int32_t FXVWizardDialog::closeOrAccept() {
  if (getOwner() == nullptr) return onClose(this, fxsel(MsgClose, 0), nullptr);
  return FXDialogBox::onCmdAccept(this, fxsel(MsgCommand, IdAccept), nullptr);
}

int32_t FXVWizardDialog::onCmdHelpTopic(FXObject* sender, uint32_t selector, void* data) {
  if (activeWizard != this) return activeWizard->onCmdHelpTopic(sender, selector, data);
  FXVWizardItemInfo* descriptor =
      currentPageId == BeforeFirst || currentPageId == AfterLast ? nullptr
                                                                 : findPage(currentPageId);
  if (descriptor != nullptr && descriptor->helpTopic != 0) return descriptor->helpTopic;
  return FXDialogBox::onCmdQueryHelpTopic(sender, selector, data);
}

int32_t FXVWizardDialog::onCmdWindowText(FXObject*, uint32_t, void*) {
  return lookupShellValue(this);
}

int32_t FXVWizardDialog::onCmdHelp(FXObject* sender, uint32_t selector, void* data) {
  if (activeWizard != this) return activeWizard->onCmdHelp(sender, selector, data);
  FXVWizardPage* page = currentPage();
  if (page == nullptr || page->handle(this, fxsel(MsgCommand, FXVWizardPage::IdHelp), nullptr) != 0)
    return FXDialogBox::onCmdHelp(sender, selector, data);
  return 1;
}

int32_t FXVWizardDialog::onCmdCancel(FXObject* sender, uint32_t selector, void* data) {
  FXVWizardPage* page = currentPage();
  if (page != nullptr &&
      page->handle(this, fxsel(MsgCommand, FXVWizardPage::IdCancel), nullptr) == 0)
    return 1;
  if (getOwner() != nullptr) return FXDialogBox::onCmdCancel(sender, selector, data);
  return onClose(this, fxsel(MsgClose, 0), nullptr);
}

int32_t FXVWizardDialog::onCmdTitle(FXObject* sender, uint32_t selector, void* data) {
  if (activeWizard != this) return activeWizard->onCmdTitle(sender, selector, data);
  FXVWizardPage* page = currentPage();
  return page != nullptr ? page->handle(sender, selector, data) : 0;
}

int32_t FXVWizardDialog::onCmdDescription(FXObject* sender, uint32_t selector, void* data) {
  FXVWizardPage* page = currentPage();
  return page != nullptr ? page->handle(sender, selector, data) : 0;
}

int32_t FXVWizardDialog::onCmdMenu(FXObject*, uint32_t, void*) {
  onMenuCommand();
  return 1;
}

int32_t FXVWizardDialog::onUpdPage(FXObject* sender, uint32_t, void* data) {
  return onPageUpdate(sender, currentPageId, data);
}

int32_t FXVWizardDialog::onCmdPage(FXObject* sender, uint32_t, void* data) {
  return onPageCommand(sender, currentPageId, data);
}

int32_t FXVWizardDialog::onChgPage(FXObject* sender, uint32_t, void* data) {
  return onPageChange(sender, currentPageId, data);
}
