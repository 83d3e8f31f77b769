#pragma once
// The object behind one page of a wizard: not a window. The wizard makes it through its class
// record when the page is entered, sends it the setup record and then talks to it by commands
// only; the page builds its widgets in the page window that the wizard made and answers the
// wizard's questions (may the user go on, back, cancel, get help) and its title requests.
// Owned by the wizard's page descriptor. GUI thread only.

#include <cstdint>

#include "core/ref_object.h"
#include "toolkit/core/id.h"
#include "toolkit/text/unicode_string.h"

class FXComposite;
class FXVWizardBaseItem;
class FXVWizardDialog;
class FXWindow;

// The data of the setup command: pointer-sized fields in this order.
struct FXVWizardSetup {
  FXVWizardDialog* wizard;
  intptr_t pageId;
  FXComposite* pageWindow;
  FXObject* target;
  intptr_t messageId;
  uintptr_t flags;
  intptr_t parameter;
};

class FXVWizardPage : public FXId {
  FX_CLASS(FXVWizardPage)

 public:
  // Commands from the wizard.
  enum : uint32_t {
    IdHelp = 62,
    IdCancel = 67,
    IdBack = 69,
    IdNext = 70,
    IdShown = 71,
    IdLeft = 72,
    IdTitle = 73,
    IdDescription = 74,
    IdSetup = 75,
    IdRelease = 76,
  };
  // A page notifies its wizard with its id plus this.
  static constexpr int32_t MessageIdBase = 10076;

  FXVWizardPage();
  ~FXVWizardPage() override;

  // Stores the wizard, page id, page window, target and message id; non-zero to keep the page.
  virtual int32_t setup(const FXVWizardSetup& record);
  virtual void release();
  virtual int32_t canHelp();
  virtual int32_t canGoForward();
  virtual int32_t canGoBack();
  virtual int32_t canCancel();
  // May fill the string; non-zero when it did.
  virtual int32_t getTitle(FXUnicodeString* title);
  virtual int32_t getDescription(FXUnicodeString* description);
  virtual void onShown();
  virtual void onLeave();
  virtual void setItems(FXVWizardBaseItem* first);
  // The descriptor's user data; the descriptor keeps its reference.
  virtual void setUserData(Processor::RefObject* data);
  virtual void setPageData(uintptr_t word);
  // Enters `window` in its shell's window-text table under (page id << 16) | (key & 0xffff);
  // `text` is a catalogue slot.
  virtual void addWindowText(int32_t key, FXWindow* window, int32_t text);
  // Changes the text of that entry.
  virtual void setWindowText(int32_t key, int32_t text);

  int32_t getPageId() const { return pageId; }
  int32_t getMessageId() const { return messageId; }
  FXObject* getTarget() const { return target; }
  FXComposite* getPageWindow() const { return pageWindow; }
  FXVWizardDialog* getWizard() const { return wizard; }
  uintptr_t getPageData() const { return pageData; }

  int32_t onCmdSetup(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdBack(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCancel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdTitle(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDescription(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdShown(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdLeft(FXObject* sender, uint32_t selector, void* data);

 protected:
  int32_t pageId = -1;
  FXObject* target = nullptr;
  FXComposite* pageWindow = nullptr;
  int32_t messageId = -1;
  FXVWizardDialog* wizard = nullptr;
  uintptr_t pageData = 0;

 private:
  uint32_t shellKey(int32_t key) const;
};
