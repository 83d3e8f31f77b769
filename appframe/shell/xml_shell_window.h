#pragma once
// A shell window whose menus, tool bars, task-bar panels and category-view groups are described
// by a layout document from the resource store (appframe/shell/xml_document.h). A subclass reads
// the document when it populates itself, builds its sections once and frees it. Group items may
// also follow the delegate browser's items, and groups can be written back out as a layout.
// GUI thread.

#include <cstdint>
#include <string>

#include "appframe/shell/shell_window.h"
#include "appframe/shell/xml_document.h"

class FXVShellCategoryGroup;
struct FXFontDesc;
struct LayoutBuildContext;
class FXVVerbRecord;
class o_file;

class FXVXMLShellWindow : public FXVShellWindow {
  FX_CLASS(FXVXMLShellWindow)

 public:
  // Object loading.
  FXVXMLShellWindow() = default;
  // The shell window with no icon and no mini icon.
  FXVXMLShellWindow(FXVelmoraApp* application, const FXUnicodeString& title, uint32_t options,
                    int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                    int32_t padRight, int32_t padTop, int32_t padBottom, int32_t hSpacing,
                    int32_t vSpacing);

  // With bit 0x20000 the group items follow the delegate browser and the category view updates.
  void updateFromTarget(uint32_t mask) override;
  // The document browser-driven group items come from, owned by the caller; none here.
  virtual XMLDocument* getLayoutDocument();

  // Building from a layout document (appframe/shell/layout_build*.cpp).
  // -- section kept by the layout builders' files --
  // Section entry points: each finds its section by name, prepares it and builds it; false when
  // the document lacks it. templateDocument null: the document's own templates.
  bool buildMenuFromXml(XMLDocument* document, const std::string& name);
  // Replaces the default popup menu only when the section exists.
  bool buildDefaultMenuFromXml(XMLDocument* document, const std::string& name);
  bool buildToolbarsFromXml(XMLDocument* document, const std::string& name);
  bool buildTaskbarFromXml(XMLDocument* document, const std::string& name);
  // An empty name builds every group section in document order.
  bool buildGroupsFromXml(XMLDocument* document, XMLDocument* templateDocument,
                          const std::string& name);
  // One element with a fresh build context; false for a null element. asContent: the element's
  // children go into parent, with no container of the element's own.
  bool buildMenu(FXObject* parent, XMLDocument* document, XMLNode* element, bool asContent);
  bool buildToolbar(FXObject* parent, XMLDocument* document, XMLNode* element, bool asContent);
  bool buildTaskbar(FXObject* parent, XMLDocument* document, XMLNode* element, bool asContent);
  bool buildGroup(FXObject* parent, XMLDocument* document, XMLDocument* templateDocument,
                  XMLNode* element, bool asContent);
  // The recursive walk of one level; false for an element of another kind or one that its own
  // preparation skips.
  bool buildMenuLevel(FXObject* parent, XMLNode* element, bool asContent,
                      LayoutBuildContext& context);
  bool buildToolbarLevel(FXObject* parent, XMLNode* element, bool asContent,
                         LayoutBuildContext& context);
  bool buildTaskbarLevel(FXObject* parent, XMLNode* element, bool asContent,
                         LayoutBuildContext& context);
  bool buildGroupLevel(FXObject* parent, XMLNode* element, bool asContent,
                       LayoutBuildContext& context);
  // A "font" element over the application's normal font.
  void readFontDesc(const XMLNode& font, FXFontDesc& description);
  // -- end of the layout builders' section --

  // Browser-driven group items and group export.
  void refreshBrowserItems();
  // Adds the document's "item" template of that name to the group; null when there is none.
  FXObject* instantiateItemTemplate(FXVShellCategoryGroup* group, XMLDocument* document,
                                    const std::string& templateName);
  // Writes the groups of that name (every group for an empty name) as a layout; false without a
  // category view.
  bool exportGroups(o_file& output, XMLDocument* templates, const std::string& groupName,
                    const std::string& verbFilter);
  void exportGroup(XMLNode* parent, XMLDocument* templates, FXVShellCategoryGroup* group,
                   const std::string& verbFilter);
  void exportItem(XMLNode* groupElement, XMLDocument* templates, const FXVVerbRecord& record);

 private:
  FXVVerbRecord* insertGroupless(XMLDocument* document, const std::string& verb,
                                 const FXUnicodeString& groupName, const FXUnicodeString& guid);
};
