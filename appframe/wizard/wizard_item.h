#pragma once
// One group of a wizard's choice page: an optional caption, a frame of the item's kind, and the
// subitems laid out in it. Items are plain objects made with the wizard and owned by its page
// descriptor; they own their subitems, outlive the page's widgets and keep the values through
// the wizard's variables. The value pointer is shared by the subitems that have none (a radio
// group's selected value). GUI thread.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

class FXComposite;
class FXLabel;
class FXVTextView;
class FXVWizardBaseSubitem;
class FXWindow;

class FXVWizardBaseItem {
 public:
  // Container kinds: an ordinary item, the items packers' frames, and the end of the packers.
  enum ContainerKind : int32_t {
    ContainerNone = 0,
    ContainerHorizontal = 1,
    ContainerVertical = 2,
    ContainerMatrix = 3,
    ContainerScrolled = 4,
    ContainerEnd = 5,
  };

  // Linked behind `previous` when there is one.
  FXVWizardBaseItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                    const FXUnicodeString& caption);
  // Deletes the subitems; the variables behind the value pointers are left alone.
  virtual ~FXVWizardBaseItem();
  FXVWizardBaseItem(const FXVWizardBaseItem&) = delete;
  FXVWizardBaseItem& operator=(const FXVWizardBaseItem&) = delete;

  // A caption with "&" becomes a label (for its hot key), any other a rich-text view.
  virtual void createCaption(FXComposite* parent);
  // Makes the item's frame, into which the subitems go; none in the base.
  virtual FXComposite* createFrame(FXComposite* parent);
  virtual void finishFrame(FXComposite* frame);
  virtual void showValues();
  virtual void forgetWidgets();
  virtual void enable();
  virtual void disable();
  // The subitem of that index reads its widget; its answer's low byte, 0 without the subitem.
  virtual int32_t applyValue(int32_t subitemIndex, void* data);
  virtual int32_t applyOther(int32_t subitemIndex, void* data);
  virtual int32_t applySelection(int32_t subitemIndex, void* data);
  virtual int32_t applyDeselection(int32_t subitemIndex, void* data);
  virtual void refresh();

  // Takes ownership of `subitem`.
  void appendChild(FXVWizardBaseSubitem* subitem);
  FXVWizardBaseSubitem* findSubitem(int32_t subitemIndex) const;
  void setCaption(const FXUnicodeString& text);
  void setPadding(int32_t left, int32_t right, int32_t top, int32_t bottom);
  void setLayoutHints(int32_t verticalSpacing, int32_t horizontalSpacing);
  void setLayoutFlags(uint32_t options) { layoutOptions = options; }
  void setWindowText(int32_t slot) { windowText = slot; }

  // Gives the subitems without a value pointer the item's, then numbers those of index -1 from
  // 49 - m down, m being the largest index given (at least 0), in list order.
  void prepareSubitems();
  int32_t subitemCount() const;

  int32_t* valuePointer;
  int32_t leftPadding = 0;
  int32_t rightPadding = 0;
  int32_t topPadding = 0;
  int32_t bottomPadding = 0;
  int32_t verticalSpacing = 4;
  int32_t horizontalSpacing = 4;
  uint32_t layoutOptions = 0;
  int32_t containerKind = ContainerNone;
  int32_t index = 0;
  FXVWizardBaseItem* next = nullptr;
  FXUnicodeString caption;
  FXLabel* captionLabel = nullptr;
  FXVTextView* captionView = nullptr;
  FXVWizardBaseSubitem* firstSubitem = nullptr;
  FXVWizardBaseSubitem* lastSubitem = nullptr;
  FXComposite* frame = nullptr;
  // Entered in the shell's window-text table for the frame: the catalogue slot of its text, 0 for none.
  int32_t windowText = 0;
};
