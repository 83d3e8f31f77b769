#include "widgets/tests/icons/icons_fixture.h"

#include "appframe/tests/counted_iterator.h"
#include "core/message_catalogue.h"

namespace icontest {

namespace {

std::u16string Numbered(const char16_t* prefix, int32_t number) {
  std::string digits = std::to_string(number);
  return std::u16string(prefix) + std::u16string(digits.begin(), digits.end());
}

}  // namespace

GridItem::GridItem(int32_t index, int32_t groups) : index(index), groups(groups) {}

GridItem::~GridItem() { delete groupItem; }

int32_t GridItem::relation(const FXVBrowserItem* other) const {
  auto* item = dynamic_cast<const GridItem*>(other);
  return item != nullptr && item->index == index ? Same : Unrelated;
}

const FXVBrowserItem* GridItem::getGroupItem() const {
  if (index < 0) return nullptr;
  if (groupItem == nullptr) groupItem = new GridItem(-groupIndex() - 1, groups);
  return groupItem;
}

GridBrowser::GridBrowser(int32_t count, int32_t groups, std::vector<std::u16string> names)
    : FXVBrowser(nullptr), count(count), groups(groups), names(std::move(names)) {
  root = new GridItem(-1000000, groups);
  location = root->clone();
}

FXVBrowserIterator* GridBrowser::createOwnIterator(const FXVBrowserItem* parent,
                                                   const FXVDelegationMap* map, uint32_t) {
  auto* item = dynamic_cast<const GridItem*>(parent);
  const bool isRoot = item != nullptr && item->index == -1000000;
  const int32_t groupCount = groups;
  return new apptest::CountedIterator(
      parent, map, isRoot ? count : 0,
      [groupCount](int32_t index) { return new GridItem(index, groupCount); });
}

FXUnicodeString GridBrowser::getItemText(const FXVBrowserItem* item) {
  auto* grid = dynamic_cast<const GridItem*>(item);
  if (grid == nullptr) return FXUnicodeString();
  if (grid->index < 0) return FXUnicodeString::fromUtf16(Numbered(u"Group ", grid->groupIndex()).c_str());
  if (size_t(grid->index) < names.size())
    return FXUnicodeString::fromUtf16(names[size_t(grid->index)].c_str());
  return FXUnicodeString::fromUtf16(Numbered(u"Item ", grid->index).c_str());
}

int32_t GroupedList::groupIdOf(const FXVBrowserItem* item) {
  auto* grid = dynamic_cast<const GridItem*>(item);
  return grid != nullptr ? grid->groupIndex() : WholeGroup;
}

int32_t ListTarget::handleUnmapped(FXObject*, uint32_t selector, void* data) {
  notices.push_back({fxseltype(selector), fxselid(selector), reinterpret_cast<intptr_t>(data)});
  return 1;
}

void IconTest::SetUp() {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  ViewTest::SetUp();
}

void IconTest::TearDown() {
  ViewTest::TearDown();
  for (GridBrowser* made : browsers) delete made;
}

GridBrowser* IconTest::makeBrowser(int32_t count, int32_t groups,
                                   std::vector<std::u16string> names) {
  auto* made = new GridBrowser(count, groups, std::move(names));
  browsers.push_back(made);
  return made;
}

FXVIconList* IconTest::makeList(int32_t count, int32_t groups, uint32_t options,
                                std::initializer_list<int32_t> modes, int32_t width,
                                int32_t height) {
  makeTop(width, height);
  browser = makeBrowser(count, groups);
  list = new GroupedList(top, browser, options);
  list->position(0, 0, width, height);
  list->setTarget(&target);
  list->setSelector(5);
  for (int32_t mode : modes) list->pushViewMode(mode);
  return list;
}

void IconTest::showList() {
  showTop();
  list->update(FXVBrowser::ChangeItems);
  list->layout();
  walk();
}

}  // namespace icontest
