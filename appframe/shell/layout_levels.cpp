// The level builders of the XML shell window: one walk for menus, tool bars, task bars and
// groups. An element either makes the container of its children or, built as content, hands its
// own parent down; entries that end up without a container are skipped, never built with a null
// parent (groups excepted: a group item without a group is recorded in none).

#include "appframe/shell/expand_item_attributes.h"
#include "appframe/shell/layout_build_context.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/verb_descriptor.h"
#include "appframe/shell/xml_shell_window.h"
#include "documents/xml_node.h"
#include "toolkit/windows/composite.h"

namespace {

enum class LevelKind { Menu, Toolbar, Taskbar, Group };

const char* elementNameOf(LevelKind kind) {
  static const char* const kNames[] = {"menu", "toolbar", "taskbar", "group"};
  return kNames[static_cast<int>(kind)];
}

// The standard menus: 0 the tool-bars submenu, 1 the view-mode menu, -1 none.
int32_t standardMenuKind(const std::string& value) {
  if (value == "toolbar") return 0;
  if (value == "iconview") return 1;
  return -1;
}

class LevelWalk {
 public:
  LevelWalk(LevelKind kind, LayoutBuildContext& context)
      : kind(kind), context(context), window(*context.window) {}

  bool build(FXObject* parent, XMLNode& element, bool asContent) {
    if (element.name != elementNameOf(kind)) return false;
    FXObject* container = parent;
    if (!asContent && !makeContainer(parent, element, container)) return false;
    buildChildren(container, element);
    return true;
  }

 private:
  // False when the element's own preparation skips it.
  bool makeContainer(FXObject* parent, XMLNode& element, FXObject*& container) {
    std::string standard = element.GetAttribute("standard");
    bool isStandard = element.HasAttribute("standard");
    container = nullptr;
    if (parent == nullptr && !isStandard) {
      if (!context.prepareElement(element)) return false;
      container = makeTopContainer(element);
    } else if (isStandard) {
      container = makeStandardContainer(parent, standard);
    } else if (kind == LevelKind::Menu) {
      FXVVerbDescriptor descriptor;
      readVerbDescriptor(element, descriptor);
      container = window.addMenuCascade(parent, descriptor);
    }
    return true;
  }

  FXObject* makeTopContainer(XMLNode& element) {
    FXUnicodeString title = FXUnicodeString::fromUnicodeString(element.GetAttributeText("title"));
    switch (kind) {
      case LevelKind::Menu:
        return window.addMenuTitle(title);
      case LevelKind::Toolbar:
        return window.addToolbar(title, element.GetAttribute("name"));
      case LevelKind::Taskbar:
        return window.addTaskPanel(title, element.GetAttribute("name"),
                                   element.GetAttributeEnum("flags", kLayoutTaskbarFlags, 0));
      case LevelKind::Group:
        return context.createGroup(element);
    }
    return nullptr;
  }

  FXObject* makeStandardContainer(FXObject* parent, const std::string& standard) {
    if (kind == LevelKind::Menu) {
      int32_t menuKind = standardMenuKind(standard);
      return menuKind < 0 ? nullptr : window.addStandardMenu(parent, menuKind);
    }
    if (kind == LevelKind::Taskbar && standard == "details") return window.addDetailsPanel(0);
    return nullptr;
  }

  void buildChildren(FXObject* container, XMLNode& element) {
    bool separated = true;
    // Preparing a child changes only that child's subtree, never this list.
    for (size_t index = 0; index < element.children.size(); ++index) {
      XMLNode& child = *element.children[index];
      if (!context.prepareElement(child)) continue;
      if (child.name == elementNameOf(kind)) {
        if (buildLevel(container, child)) separated = false;
      } else if (child.name == "item") {
        addItem(container, child);
        separated = false;
      } else if (child.name == "separator") {
        if (!separated) addSeparator(container, child);
        separated = true;
      }
    }
  }

  bool buildLevel(FXObject* parent, XMLNode& child) {
    switch (kind) {
      case LevelKind::Menu:
        return window.buildMenuLevel(parent, &child, false, context);
      case LevelKind::Toolbar:
        return window.buildToolbarLevel(parent, &child, false, context);
      case LevelKind::Taskbar:
        return window.buildTaskbarLevel(parent, &child, false, context);
      case LevelKind::Group:
        return window.buildGroupLevel(parent, &child, false, context);
    }
    return false;
  }

  void addItem(FXObject* container, XMLNode& item) {
    if (item.HasAttribute("standard")) {
      addStandardItem(container, item.GetAttribute("standard"));
      return;
    }
    if (kind == LevelKind::Group) {
      context.addGroupItem(groupOf(container), item, FXVVerbDescriptor());
      return;
    }
    FXVVerbDescriptor descriptor;
    readVerbDescriptor(item, descriptor);
    addEntry(container, descriptor);
  }

  void addStandardItem(FXObject* container, const std::string& standard) {
    if (kind == LevelKind::Menu) {
      int32_t menuKind = standardMenuKind(standard);
      if (menuKind >= 0 && container != nullptr) window.addStandardMenu(container, menuKind);
    } else if (kind == LevelKind::Taskbar && standard == "details") {
      window.addDetailsPanel(0);
    }
  }

  void addSeparator(FXObject* container, XMLNode& separator) {
    if (kind == LevelKind::Group) {
      // A separator names a group item only through its own verb or name.
      if (separator.HasAttribute("verb") || separator.HasAttribute("name"))
        context.addGroupItem(groupOf(container), separator, FXVVerbDescriptor());
      return;
    }
    addEntry(container, FXVVerbDescriptor());
  }

  // A menu command, tool-bar button or task command; nothing without a container.
  void addEntry(FXObject* container, const FXVVerbDescriptor& descriptor) {
    if (container == nullptr) return;
    switch (kind) {
      case LevelKind::Menu:
        window.addMenuCommand(container, descriptor);
        break;
      case LevelKind::Toolbar:
        if (auto* toolbar = dynamic_cast<FXComposite*>(container))
          window.addToolbarButton(toolbar, descriptor);
        break;
      case LevelKind::Taskbar:
        if (auto* panel = dynamic_cast<FXComposite*>(container))
          window.addTaskCommand(panel, descriptor);
        break;
      case LevelKind::Group:
        break;
    }
  }

  static FXVShellCategoryGroup* groupOf(FXObject* container) {
    return dynamic_cast<FXVShellCategoryGroup*>(container);
  }

  LevelKind kind;
  LayoutBuildContext& context;
  FXVXMLShellWindow& window;
};

}  // namespace

bool FXVXMLShellWindow::buildMenuLevel(FXObject* parent, XMLNode* element, bool asContent,
                                       LayoutBuildContext& context) {
  return element != nullptr &&
         LevelWalk(LevelKind::Menu, context).build(parent, *element, asContent);
}

bool FXVXMLShellWindow::buildToolbarLevel(FXObject* parent, XMLNode* element, bool asContent,
                                          LayoutBuildContext& context) {
  return element != nullptr &&
         LevelWalk(LevelKind::Toolbar, context).build(parent, *element, asContent);
}

bool FXVXMLShellWindow::buildTaskbarLevel(FXObject* parent, XMLNode* element, bool asContent,
                                          LayoutBuildContext& context) {
  return element != nullptr &&
         LevelWalk(LevelKind::Taskbar, context).build(parent, *element, asContent);
}

bool FXVXMLShellWindow::buildGroupLevel(FXObject* parent, XMLNode* element, bool asContent,
                                        LayoutBuildContext& context) {
  return element != nullptr &&
         LevelWalk(LevelKind::Group, context).build(parent, *element, asContent);
}
