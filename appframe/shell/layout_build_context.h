#pragma once
// What one build call of the XML shell window shares with everything it builds recursively: the
// window, the document being built from (group items build their popup menus from it) and the
// document whose templates container serves the walk, looked up once on first need. Lives on the
// stack of the build call. GUI thread only.

#include <cstdint>

class FXObject;
class FXVShellCategoryGroup;
class FXVXMLShellWindow;
class XMLNode;
struct FXVVerbDescriptor;
struct XMLDocument;

struct LayoutBuildContext {
  FXVXMLShellWindow* window = nullptr;
  XMLDocument* document = nullptr;
  // The document itself unless a group build names another.
  XMLDocument* templateDocument = nullptr;
  // The template document's root's first "template" child; valid once templatesLooked is set.
  XMLNode* templates = nullptr;
  bool templatesLooked = false;

  // Prepares the element in place (templates, catalogue texts, icon names, name and verb) and
  // answers false when its "os" removes it from this platform.
  bool prepareElement(XMLNode& element);
  // A category-view group for a "group" element with its title font; null when the window has
  // no category view.
  FXVShellCategoryGroup* createGroup(XMLNode& element);
  // Records the element as a verb of the group (a null group records it in no group), with
  // every attribute of the element as a property; builds its "menu" child into the verb's popup
  // pane. Answers what the window's addVerbToGroup answers.
  FXObject* addGroupItem(FXVShellCategoryGroup* group, XMLNode& element,
                         const FXVVerbDescriptor& descriptor);
};
