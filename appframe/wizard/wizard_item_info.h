#pragma once
// The page descriptor of a wizard, and the same record as an entry of its history. A wizard
// appends descriptors in its constructor; the wizard owns its copies. A history entry copies the
// page window and page object pointers of the page left, which may dangle later: they are never
// dereferenced through a history entry. GUI thread only.

#include <cstdint>
#include <map>

#include "core/ref_object.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/text/unicode_string.h"

struct FXClassSlot;
class FXPacker;
class FXVDaBrowser;
class FXVFileBrowser;
class FXVWizardBaseItem;
class FXVWizardDialog;
class FXVWizardPage;

class FXVWizardItemInfo {
 public:
  // The pointer and value that a kind-1 page receives through setUserData; counted.
  class UserData : public Processor::RefObject {
   public:
    UserData(void* pointer, intptr_t value) : pointer(pointer), value(value) {}
    void Destroy() override { delete this; }
    void* pointer;
    intptr_t value;
  };

  // Page kinds.
  enum : int32_t {
    KindChoose = 0,  // a choice page built from the item list
    KindClass = 1,   // a page of the given class with user data
    KindNested = 2,  // a nested wizard
  };
  // Page flags.
  enum : uint32_t {
    FlagSideLayout = 0x1,          // beside the side panel instead of under the banner
    FlagKeep = 0x2,                // page object and window survive leaving (hidden)
    FlagAnchor = 0x4,              // Back from here skips the transient pages before it
    FlagTransient = 0x8,           // skipped by Back from an anchor page
    FlagNextCaptionAlt = 0x10,     // Next reads slot 2582
    FlagNextCaptionFinish = 0x20,  // Next reads slot 2579
    FlagPlainItemFrame = 0x20000,  // choice page: a vertical frame instead of a matrix
    FlagKeepItems = 0x40000,       // the wizard does not delete the item list
    FlagKeepNextCaption = 0x100000,
    FlagOwnColours = 0x200000,  // banner and side colours from colour 1
  };

  FXVWizardItemInfo();
  // Copies every field but the links and the two page pointers; adds a reference to the user data.
  FXVWizardItemInfo(const FXVWizardItemInfo& other);
  FXVWizardItemInfo& operator=(const FXVWizardItemInfo& other);
  // Releases the user data; the item list and page are the wizard's to delete.
  ~FXVWizardItemInfo();

  // Kind 1 with the class, and new user data {pointer, value} in place of the previous one.
  void setUserData(void* pointer, intptr_t value, const FXClassSlot* pageClass);
  // The same with the file page's user data {browser, selector options}; defined beside the file
  // page, which sits above this library.
  void setFileUserData(FXVFileBrowser* browser, uint32_t options, const FXClassSlot* pageClass);
  // The same with the archive file page's user data {location browser, source browser (may be
  // null), options}; defined beside that page.
  void setUserData(FXVFileBrowser* location, FXVDaBrowser* sources, uint32_t options,
                   const FXClassSlot* pageClass);
  // Kind 1 with the class; takes over the caller's reference to `data` (may be null) and releases
  // the previous user data.
  void replaceUserData(Processor::RefObject* data, const FXClassSlot* pageClass);

  int32_t id = -1;
  int32_t kind = KindChoose;
  FXUnicodeString caption;
  FXUnicodeString help;
  FXColorValue colour1;
  FXColorValue colour2;
  uint32_t flags = 0;
  int32_t pageParameter = 0;
  const FXClassSlot* pageClass = nullptr;
  FXVWizardBaseItem* items = nullptr;
  FXVWizardDialog* nestedWizard = nullptr;
  int32_t helpTopic = 0;
  // Key (low 16 bits used) to the catalogue slot of the text, as the shell's table holds texts.
  std::map<int32_t, int32_t> windowTexts;
  Processor::RefObject* userData = nullptr;
  int32_t idAsReached = 0;
  int32_t anchor = 0;
  FXPacker* pageWindow = nullptr;
  FXVWizardPage* pageObject = nullptr;
  FXVWizardItemInfo* previous = nullptr;
  FXVWizardItemInfo* next = nullptr;

 private:
  void copyFields(const FXVWizardItemInfo& other);
};
