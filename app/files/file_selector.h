#pragma once
// FXVFileSelector: the program's open/save panel. A folder tree of the machine's file spaces, an
// optional tool row (new folder, delete), an optional preview, the file-name field, an optional
// type filter and optional accept/cancel buttons, all views of one FXVFileBrowser document. While
// created the selector listens to the browser and holds its target slot, handing the browser's
// reports on to whoever held it before. Accepting applies the name field's pending text first, so
// the checks see what the user typed. GUI thread.

#include <cstdint>

#include "toolkit/windows/composite.h"

class FXButton;
class FXVBrowserItem;
class FXVFileBrowser;
class FXVFileBrowserItem;
class FXVFileNameField;

class FXVFileSelector : public FXComposite {
  FX_CLASS(FXVFileSelector)

 public:
  enum : uint32_t {
    ID_BROWSER = 62,
    ID_ACCEPT = 63,
    ID_CANCEL = 64,
    ID_NEW_FOLDER = 65,
    ID_DELETE = 66,
    ID_NEW_FILE = 67,
  };
  // Style bits.
  enum : uint32_t {
    StyleAskReplace = 0x2,
    StyleToolRow = 0x4,
    StyleMustExist = 0x8,
    StyleConfirm = 0x10,
    StyleNewFileButton = 0x20,
    StyleProposeAtCreate = 0x40,
    StyleContainers = 0x100,
    StyleFilter = 0x200,
    StylePreview = 0x400,
  };
  // Window option: the accept and cancel buttons.
  static constexpr uint32_t WithButtons = 0x10000000;

  // For the class registry only.
  FXVFileSelector() = default;
  // With no browser the selector makes its own over the computer directory, with the file
  // history of "FileHistory"; a given browser gets one more reference.
  FXVFileSelector(FXComposite* parent, FXVFileBrowser* browser, FXObject* target,
                  uint32_t selector, uint32_t style, uint32_t options);
  ~FXVFileSelector() override;

  // Whether the item may be chosen: not a folder unless allowed, not missing when it must exist.
  virtual bool acceptsItem(const FXVBrowserItem* item);
  // The final check of an accepted item, with its own message boxes.
  virtual bool confirmItem(const FXVBrowserItem* item);
  // A fresh name for a new file, or null; takes and deletes the item. The caller deletes the
  // result.
  virtual FXVFileBrowserItem* proposeNewItem(FXVFileBrowserItem* item);

  void create() override;
  void destroy() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void updateFromTarget(uint32_t mask) override;

  // The first name base[(n)]suffix that no entry of the location has; null when none can be
  // made. Takes and deletes the item (a container item moves the location there instead).
  FXVFileBrowserItem* makeUniqueItem(const FXUnicodeString& base, const FXUnicodeString& suffix,
                                     FXVFileBrowserItem* item);

  void enableNameField(bool enable);
  void setFileNameText(const FXUnicodeString& text, bool selectAll);
  void setFilters(const FXUnicodeString& text);
  void setFileName(const FXUnicodeString& path);
  // The full path of the current file, or empty.
  FXUnicodeString getFileName() const;
  void setAcceptButton(FXButton* button) { acceptButton = button; }
  void setDefaultName(const FXUnicodeString& name) { defaultName = name; }

  FXVFileBrowser* getBrowser() const { return browser; }
  uint32_t getStyle() const { return style; }
  FXButton* getAcceptButton() const { return acceptButton; }
  FXVFileNameField* getNameField() const { return nameField; }
  const FXUnicodeString& getDefaultName() const { return defaultName; }

  int32_t onBrowserChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdNewFolder(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdNewFolder(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDelete(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdDelete(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdNewFile(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAccept(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCancel(FXObject* sender, uint32_t selector, void* data);

 private:
  void buildTreePane(FXComposite* splitter);
  void buildBottomRow(FXComposite* column, uint32_t options);
  // Gives back the browser's target slot and stops listening; remembers the location. Once.
  void leaveBrowser();
  // Whether new entries may go into the location: a file item of a container kind.
  bool locationHoldsFiles() const;
  // The location as a file item, or null.
  FXVFileBrowserItem* locationFileItem() const;
  // The new folder's name from the user, starting from the proposal; false on cancel.
  bool askFolderName(const FXUnicodeString& proposed, FXUnicodeString& name);
  // Whether the user confirms deleting the item shown as text.
  bool askDelete(const FXUnicodeString& text);
  int32_t newFolderFailed(const FXUnicodeString& name, const FXUnicodeString& location);

  // Fields in the order of the data model.
  FXVFileBrowser* browser = nullptr;  // one reference
  uint32_t style = 0;
  FXButton* acceptButton = nullptr;
  FXVFileNameField* nameField = nullptr;
  FXObject* savedTarget = nullptr;
  uint32_t savedMessage = 0;
  FXUnicodeString defaultName;
  // Between create and destroy: a listener of the browser, holding its target slot.
  bool listening = false;
};
