#include "appframe/tests/browser/browser_fixture.h"

#include "toolkit/core/message_types.h"

namespace browsertest {

namespace {

bool IsBelow(const std::u16string& ancestor, const std::u16string& path) {
  if (ancestor == u"/") return path.size() > 1 && path[0] == u'/';
  return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
         path[ancestor.size()] == u'/';
}

std::u16string ParentOf(const std::u16string& path) {
  size_t slash = path.rfind(u'/');
  return slash == 0 ? u"/" : path.substr(0, slash);
}

// Walks a parent's children in the tree, then the delegated entries.
class TreeIterator : public FXVBrowserIterator {
 public:
  TreeIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
               const std::vector<PathItem>* children)
      : FXVBrowserIterator(parent, map), children(children) {}
  bool first() override {
    index = 0;
    return hasOwnChild();
  }
  bool hasOwnChild() const override { return children != nullptr && index < children->size(); }
  void next() override {
    if (hasOwnChild()) ++index;
    if (!hasOwnChild()) FXVBrowserIterator::next();
    else {
      delete currentItem;
      currentItem = nullptr;
    }
  }
  FXVBrowserItem* makeCurrent() override {
    if (!hasOwnChild()) return FXVBrowserIterator::makeCurrent();
    FXVBrowserItem* item = (*children)[index].clone();
    item->key = parent->key;
    return item;
  }

 private:
  const std::vector<PathItem>* children;
  size_t index = 0;
};

}  // namespace

int32_t PathItem::relation(const FXVBrowserItem* other) const {
  auto* item = dynamic_cast<const PathItem*>(other);
  if (item == nullptr) return Unrelated;
  if (item->path == path) return Same;
  return IsBelow(path, item->path) ? Contains : Unrelated;
}

FXUnicodeString PathItem::getName() const {
  return FXUnicodeString::fromUtf16(path.substr(path.rfind(u'/') + 1).c_str());
}

std::u16string PathOf(const FXVBrowserItem* item) {
  auto* pathItem = dynamic_cast<const PathItem*>(item);
  return pathItem != nullptr ? pathItem->path : u"";
}

void Tree::add(const std::u16string& path, bool container) {
  children[ParentOf(path)].emplace_back(path, container);
}

TreeBrowser::TreeBrowser(FXVelmoraApp* application, Tree& tree, const std::u16string& rootPath)
    : FXVBrowser(application), tree(tree) {
  root = new PathItem(rootPath, true);
}

FXVBrowserIterator* TreeBrowser::createOwnIterator(const FXVBrowserItem* parent,
                                                   const FXVDelegationMap* map, uint32_t) {
  std::u16string path = PathOf(parent);
  for (const std::u16string& bad : tree.unlistable)
    if (bad == path) return nullptr;
  auto found = tree.children.find(path);
  return new TreeIterator(parent, map, found == tree.children.end() ? nullptr : &found->second);
}

FXVBrowserItem* TreeBrowser::itemFromName(const FXVBrowserItem* parent,
                                          const FXUnicodeString& name) {
  std::u16string wanted(name.text(), size_t(name.length()));
  itemsFromName.push_back(PathOf(parent) + u"|" + wanted);
  auto found = tree.children.find(PathOf(parent));
  if (found == tree.children.end()) return nullptr;
  for (const PathItem& child : found->second)
    if (std::u16string(child.getName().text()) == wanted) return child.clone();
  return nullptr;
}

FXUnicodeString TreeBrowser::getItemText(const FXVBrowserItem* item) {
  return item != nullptr ? item->getName() : FXUnicodeString();
}

FXUnicodeString TreeBrowser::getItemLongText(const FXVBrowserItem* item) {
  return item != nullptr ? item->getPath() : FXUnicodeString();
}

bool TreeBrowser::showItemMenu(const FXVBrowserItem* item, FXWindow*, int32_t, int32_t) {
  menusShown.push_back(PathOf(item));
  return true;
}

int32_t Recorder::handleUnmapped(FXObject*, uint32_t selector, void* data) {
  Received received;
  received.type = fxseltype(selector);
  received.id = fxselid(selector);
  bool notice = received.id == FXVDocument::IdNotice;
  bool delivery = notice && received.type == MsgChanged;
  if (delivery)
    received.mask = uint32_t(reinterpret_cast<uintptr_t>(data));
  else if ((received.type >= MsgChanged && received.type <= MsgDeleted) ||
           received.type == MsgClicked || received.type == MsgDoubleClicked)
    received.path = PathOf(static_cast<FXVBrowserItem*>(data));
  // The last-change record describes state notices and the target's messages only.
  bool described = received.type == MsgSelected || received.type == MsgDeselected ||
                    (received.type == MsgChanged && !notice);
  if (browser != nullptr && described) {
    received.set = browser->getLastChange().set;
    received.kind = browser->getLastChange().kind;
  }
  log.push_back(received);
  return answer;
}

std::vector<Received> Recorder::notices(uint32_t type) const {
  std::vector<Received> found;
  for (const Received& received : log)
    if (received.type == type) found.push_back(received);
  return found;
}

void RowView::layout() {
  FXVBrowserView::layout();
  int32_t top = 0;
  for (FXVTerminal* element : root.getElements()) {
    auto* group = static_cast<FXVContainer*>(element);
    int32_t rows = group->count();
    group->position(0, top, width, rows * 20);
    for (int32_t row = 0; row < rows; ++row)
      group->getElements()[size_t(row)]->position(0, row * 20, width, 20);
    top += rows * 20;
  }
  flags &= ~uint32_t(FlagRecalc);
}

void RowView::setFocusItem(const FXVBrowserItem* item) {
  ++focusMoves;
  FXVBrowserView::setFocusItem(item);
}

void BrowserTest::SetUp() {
  AppTest::SetUp();
  createApplication();
  shell = new FXComposite(app.operator->(), nullptr, 0, 0, 0, 600, 240);
  shell->create();
  shell->show();
  browser = makeBrowser(tree);
}

void BrowserTest::TearDown() {
  delete shell;
  for (TreeBrowser* made : browsers) delete made;
  AppTest::TearDown();
}

TreeBrowser* BrowserTest::makeBrowser(Tree& items, const std::u16string& rootPath) {
  auto* made = new TreeBrowser(&application(), items, rootPath);
  browsers.push_back(made);
  if (browsers.size() == 1) {
    recorder.browser = made;
    target.browser = made;
    made->handle(&recorder, fxsel(MsgCreated, 0), nullptr);
    made->setTarget(&target, 7);
  }
  return made;
}

void BrowserTest::turn() {
  app->runWhileEvents(nullptr);
}

}  // namespace browsertest
