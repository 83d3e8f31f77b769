#pragma once
// The program's main window: a main window whose panels (top panel with menu bar and tool bars,
// bottom panel with the status bar, explorer column with the task bar, main frame with the
// category view) come from a part factory and are placed by the window itself. It owns the shell
// browser behind the category view and the registry of verbs through which every menu entry,
// button and command reaches its code. Several named factories (layout modes) may be held and
// switched at run time; the current one's name is kept in the settings. GUI thread only.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appframe/shell/shell_layout.h"
#include "appframe/shell/verb_handler.h"
#include "appframe/shell/verb_record.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/windows/main_window.h"

class FXFontDevice;
class FXIcon;
class FXMenuPane;
class FXVBrowser;
class FXVBrowserItem;
class FXVIconList;
class FXVShellBrowser;
class FXVShellCategoryGroup;
class FXVShellCategoryView;
class FXVelmoraApp;
struct FXVVerbDescriptor;

class FXVShellWindow : public FXMainWindow {
  FX_CLASS(FXVShellWindow)

 public:
  // Option bits choosing the panels buildPanels makes.
  enum : uint32_t {
    ShellIconListHook = 0x08000000,
    ShellTopPanel = 0x10000000,
    ShellExplorerColumn = 0x20000000,
    ShellMainFrame = 0x40000000,
    ShellBottomPanel = 0x80000000,
  };
  // Message ids.
  enum : uint32_t {
    IdMakerLink = 67,
    IdFirstVerb = 68,
    IdLastVerb = 20068,
    IdCategoryView = 20070,
    IdAbout = 20072,
    IdHelpContext = 20073,
    IdWebSupport = 20074,
    IdWebProduct = 20075,
    IdUserManual = 20076,
    IdExit = 20077,
    IdPreviewVerb = 20078,
    IdRunVerb = 20080,
  };
  // Where a window forward finds its window: a panel member of this window, read at dispatch.
  using WindowSlot = FXWindow**;

  // Object loading: the main window's part and the empty containers only.
  FXVShellWindow();
  FXVShellWindow(FXVelmoraApp* application, const FXUnicodeString& title, FXIcon* icon,
                 FXIcon* miniIcon, uint32_t options, int32_t x, int32_t y, int32_t width,
                 int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                 int32_t padBottom, int32_t hSpacing, int32_t vSpacing);
  ~FXVShellWindow() override;

  // Overrides of the main window.
  void create() override;
  void destroy() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void writeSettings() override;
  bool readSettings() override;
  void showPlaced(int32_t placement) override;

  // The window's own virtual operations.
  virtual void buildPanels();
  virtual FXVBrowser* createDelegateBrowser();
  virtual FXVIconList* createIconList(FXWindow* mainFrame);
  virtual void populate();
  virtual void showAbout();
  virtual FXUnicodeString getVerbHelp(const std::string& verb, int32_t id);
  virtual FXUnicodeString getVerbDescription(const std::string& verb, int32_t id);
  virtual FXUnicodeString getVerbTitle(const std::string& verb, int32_t id);
  virtual FXIcon* getVerbIcon(const std::string& verb, int32_t id, int32_t sizeIndex);
  virtual FXIcon* getVerbAltIcon(const std::string& verb, int32_t id, int32_t sizeIndex);
  virtual FXIcon* getVerbOverlay(const std::string& verb, int32_t id, int32_t sizeIndex);
  virtual FXVVerbRecord* createVerbRecord(const std::string& verb, int32_t id);
  virtual FXWindow* getStatusbar();
  virtual FXWindow*& getExplorerColumnSlot();
  virtual FXComposite* createTopPanel();
  virtual FXComposite* createClientArea();
  virtual FXComposite* createBottomPanel();
  virtual FXWindow* createExplorerColumn();
  virtual FXWindow* createMainFrame();
  // The delegate browser renames the object linked to a record; the program has no delegate
  // browser, so nothing is renamed here.
  virtual bool renameLinkedObject(FXVBrowserItem* linked, const FXUnicodeString& text);

  // Panels, each made on first use where the name says get.
  FXWindow* getMenubar();
  FXComposite* makeToolbarPanel();
  FXComposite* makeTaskbar();
  FXWindow* getMainFrame();
  FXVIconList* makeCategoryView();
  FXWindow* makeStatusbar(FXComposite* bottomPanel);
  FXVIconList* getCategoryView() const { return categoryView; }
  // The category view when it is the window's own kind, else null.
  FXVShellCategoryView* getShellCategoryView() const;
  FXComposite* getTopPanel() const { return topPanel; }
  FXComposite* getClientArea() const { return clientArea; }
  FXComposite* getBottomPanel() const { return bottomPanel; }
  FXWindow* getExplorerColumn() const { return explorerColumn; }
  FXComposite* getToolbarPanel() const { return toolbarPanel; }
  FXComposite* getTaskbar() const;
  FXWindow* getMenubarWindow() const { return menubar; }
  FXMenuPane* getToolbarsPane() const { return toolbarsPane; }
  void setToolbarsPane(FXMenuPane* pane) { toolbarsPane = pane; }
  FXMenuPane* getViewPane() const { return viewPane; }
  void setViewPane(FXMenuPane* pane) { viewPane = pane; }
  std::vector<int32_t>& getViewModes() { return viewModes; }
  // Prefixed with the current layout's name; the text lives as long as the window.
  void setPanelSettingsName(FXWindow* panel, const char16_t* name);
  FXVShellBrowser* getShellBrowser() const { return shellBrowser; }
  FXVShellLayout* getCurrentLayout() const { return currentLayout; }

  // Layout modes.
  int32_t addLayout(const std::string& name, FXVShellLayout* factory);
  void setLayout(const std::string& name, FXVShellLayout* factory);
  void selectLayoutByName(const std::string& name);
  void selectLayoutByIndex(int32_t index);
  std::string getLayoutName() const;
  int32_t getLayoutIndex() const;
  void clearLayouts();
  void rebuild();

  // The verb registry.
  int32_t getVerbId(const std::string& verb);
  void setVerbId(const std::string& verb, int32_t id);
  // The handler replaces (and deletes) the id's previous one.
  void addVerb(const std::string& verb, FXVVerbHandler* handler);
  void addVerbTarget(const std::string& verb, FXObject* target, uint16_t messageId);
  void addVerbWindow(const std::string& verb, WindowSlot slot, uint16_t messageId);
  bool isVerbForwarded(int32_t id) const;
  // Whether a registered verb owns the id.
  bool hasVerb(int32_t id) const;
  // The verb's id, or 0 for an unknown name.
  int32_t findVerbId(const std::string& verb) const;
  const std::string* findVerbName(int32_t id) const;
  int32_t executeVerb(const std::string& verb);

  // Verb records.
  FXVVerbRecord* findVerbRecord(const std::string& verb, int32_t id) const;
  FXVVerbRecord* getVerbRecord(const std::string& verb, int32_t id) const;
  FXVVerbRecord* getVerbRecordOfItem(FXObject* object) const;
  bool hasRecordOfVerb(const std::string& verb) const;
  // Both take the record over (a refused one is deleted) and answer its view item, if any.
  FXObject* insertVerbRecord(FXVShellCategoryGroup* group, FXVVerbRecord* record);
  FXObject* addVerbToGroup(FXVShellCategoryGroup* group, FXVVerbRecord* record);
  void removeVerbRecord(FXVVerbRecord* record);
  void eraseVerbRecord(FXVVerbRecord* record);
  int32_t nextRecordId();
  int32_t getLargestRecordId() const { return largestRecordId; }
  FXVVerbRecord* getCurrentVerbRecord() const;
  std::string getCurrentVerbName() const;
  void selectVerbRecord(FXVVerbRecord* record);
  void refreshCategoryView();
  size_t countVerbRecords() const { return records.size(); }
  FXIcon* loadVerbIcon(const FXUnicodeString& name);

  // Building the window while populate runs. Each entry binds to its verb through the verb
  // dispatch; an operation whose panel the factory does not give answers null.
  // The pane of a menu title or cascade, the object itself when it is a pane, else null.
  static FXMenuPane* menuPaneOf(FXObject* object);
  FXWindow* addMenuTitle(const FXUnicodeString& title);
  // A separator (empty verb) only when the pane already has an entry.
  FXWindow* addMenuCommand(FXObject* parent, const FXVVerbDescriptor& descriptor);
  FXWindow* addMenuCascade(FXObject* parent, const FXVVerbDescriptor& descriptor);
  // Kind 0: the tool-bars cascade (returned); 1: the parent's pane becomes the view pane.
  FXWindow* addStandardMenu(FXObject* parent, int32_t kind);
  FXComposite* addToolbar(const FXUnicodeString& title, const std::string& name);
  FXWindow* addToolbarButton(FXComposite* toolbar, const FXVVerbDescriptor& descriptor);
  // The flags are accepted and not used. A name used before gets a new group.
  FXComposite* addTaskPanel(const FXUnicodeString& title, const std::string& name,
                            uint32_t flags);
  FXComposite* findTaskPanel(const std::string& name) const;
  FXWindow* addTaskCommand(FXComposite* panel, const FXVVerbDescriptor& descriptor);
  // A nonzero flag builds nothing.
  FXComposite* addDetailsPanel(int32_t flag = 0);
  FXVShellCategoryGroup* findCategoryGroup(const std::string& name) const;
  // Flag 2 collapses the group.
  FXVShellCategoryGroup* addCategoryGroup(const std::string& name, const FXUnicodeString& title,
                                          uint32_t flags);
  void clearViewModes() { viewModes.clear(); }
  void addViewMode(int32_t index) { viewModes.push_back(index); }
  // The icon list's mode for an index of the view-mode list.
  static int32_t iconListModeOf(int32_t index);
  // The application's font 0 described.
  void getDefaultFontDesc(FXFontDesc& description);
  // One device per whole description, owned by the window.
  FXFontDevice* getFont(const FXFontDesc& description);
  void setCategoryGroupFont(FXObject* group, const FXFontDesc& description);
  size_t countFonts() const { return fonts.size(); }
  // Index 0 to 3: small, medium, large, extra; null for an empty name. Not cached here.
  FXIcon* loadDescriptorIcon(const FXVVerbDescriptor& descriptor, int32_t index);
  FXComposite* getDetailsGroup() const { return detailsGroup; }

  // Context menus.
  FXMenuPane* newMenuPane(FXWindow* owner);
  FXMenuPane* createDefaultMenu();
  FXMenuPane* createVerbMenu(const std::string& verb);
  FXMenuPane* getVerbMenu(const std::string& verb);
  FXMenuPane* getDefaultMenu() const { return defaultPane; }

  // The delegate browser and its links.
  FXVBrowser* getDelegateBrowser();
  FXVBrowserItem* getDelegateLink(FXVVerbRecord* record) const;
  bool hasDelegateLink(FXVVerbRecord* record) const;
  // Takes ownership of the item.
  void setDelegateLink(FXVVerbRecord* record, FXVBrowserItem* linked);
  void clearDelegateLinks();
  void collectLinkedRecords(std::vector<FXVVerbRecord*>& found) const;
  FXVVerbRecord* findRecordForDelegateItem(const std::string& verb, const FXUnicodeString& guid,
                                           const FXUnicodeString& group) const;

  int32_t onCmdMakerLink(FXObject* sender, uint32_t selector, void* data);
  int32_t onDoubleClickItem(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdVerb(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdVerb(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAbout(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHelpContext(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHandledOnly(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdExit(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdPreviewVerb(FXObject* sender, uint32_t selector, void* data);
  int32_t onItemChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdRunVerb(FXObject* sender, uint32_t selector, void* data);

 protected:
  struct TargetForward {
    FXObject* target = nullptr;
    uint16_t messageId = 0;
  };
  struct WindowForward {
    WindowSlot slot = nullptr;
    uint16_t messageId = 0;
  };
  using RecordKey = std::pair<std::string, int32_t>;
  // Orders font descriptions by their bytes: the face is zero-filled past its terminator and
  // the record has no padding, so equal descriptions compare equal.
  struct FontDescLess {
    bool operator()(const FXFontDesc& left, const FXFontDesc& right) const;
  };

  // Frees what the window owns: panes, handlers, records, icons, browsers, factories.
  void releaseOwned();
  void registerBuiltInVerbs();
  void attachPane(FXMenuPane* pane);
  void detachPanes();
  void dropPane(FXMenuPane* pane);
  // Destroys and deletes a panel and everything below it.
  static void deletePanel(FXWindow* panel);
  // The first panel that asks for the top panel makes it.
  FXComposite* ensureTopPanel();
  // Names a panel just made in the top panel and creates it when the window exists.
  FXWindow* settleInTopPanel(FXWindow* panel, const char16_t* name);
  // Requests view modes and fills the view pane from the view-mode list.
  void applyViewModes();
  void placeBand(FXWindow* panel, int32_t x, int32_t& y, int32_t& h, int32_t w) const;
  void placeColumn(FXWindow* panel, int32_t x, int32_t width, int32_t y, int32_t h) const;

  // Panels; none is owned.
  FXComposite* topPanel = nullptr;
  FXComposite* clientArea = nullptr;
  FXComposite* bottomPanel = nullptr;
  FXWindow* explorerColumn = nullptr;
  FXWindow* mainFrame = nullptr;
  FXWindow* statusbar = nullptr;
  FXWindow* menubar = nullptr;
  FXComposite* toolbarPanel = nullptr;
  FXWindow* taskbar = nullptr;
  FXVIconList* categoryView = nullptr;
  FXMenuPane* toolbarsPane = nullptr;
  FXMenuPane* viewPane = nullptr;
  FXComposite* detailsGroup = nullptr;
  // One reference held.
  FXVShellBrowser* shellBrowser = nullptr;
  std::map<std::string, int32_t> verbIds;
  std::map<int32_t, std::string> verbNames;
  std::map<int32_t, std::unique_ptr<FXVVerbHandler>> handlers;
  std::vector<int32_t> viewModes;
  // Task groups by name; the task bar owns them.
  std::map<std::string, FXComposite*> taskPanels;
  std::map<FXFontDesc, std::unique_ptr<FXFontDevice>, FontDescLess> fonts;
  FXMenuPane* defaultPane = nullptr;
  std::map<int32_t, FXMenuPane*> verbPanes;
  std::map<RecordKey, std::unique_ptr<FXVVerbRecord>> records;
  std::map<std::u16string, FXIcon*> iconCache;
  FXIcon* defaultVerbIcon = nullptr;
  std::map<int32_t, TargetForward> targetForwards;
  std::map<int32_t, WindowForward> windowForwards;
  FXVBrowser* hookListBrowser = nullptr;
  // One reference held, when there is one.
  FXVBrowser* delegateBrowser = nullptr;
  std::map<FXVVerbRecord*, std::unique_ptr<FXVBrowserItem>> delegateLinks;
  // Panels point into these texts: a list, whose elements never move.
  std::list<std::u16string> panelSettingsNames;
  int32_t largestRecordId = 0;
  std::vector<FXMenuPane*> attachedPanes;
  FXVShellLayout* currentLayout = nullptr;
  std::string currentLayoutName;
  std::map<std::string, std::unique_ptr<FXVShellLayout>> namedLayouts;
};

// A UTF-16 verb name as 8-bit text: empty when any unit lies outside ASCII.
std::string fxvverbnameof(const FXUnicodeString& text);
