// Items placed by their group lay their cells out only when painted or asked: every answer the
// list and its items give must be the one of cells laid out when placed.

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/app/event.h"
#include "toolkit/core/message_types.h"
#include "toolkit/layout/scrollbar.h"
#include "widgets/elements/icon_group.h"
#include "widgets/tests/icons/icons_fixture.h"

namespace VELMORA_TEST_FILE {

using icontest::IconTest;

constexpr uint32_t kDown = 0xFF54, kEnd = 0xFF57;

// What the list answers, flattened: every item's rectangle, cells and label rectangle, the hit
// test at each item's centre, the content size, the scroll range, the row a key reaches and where
// making the last item visible scrolls to.
std::vector<int64_t> answers(FXVIconList* list) {
  std::vector<int64_t> out;
  auto rect = [&](const FXVRect& r) { out.insert(out.end(), {r.x, r.y, r.w, r.h}); };
  for (FXVIconGroup* group : list->iconGroups()) {
    for (FXVTerminal* element : group->getElements()) {
      auto* item = static_cast<FXVIconItem*>(element);
      rect(item->getRect());
      for (const auto& [column, cell] : item->getCells()) {
        out.push_back(column);
        rect(cell.iconRect);
        rect(cell.textRect);
        out.push_back(cell.text->getLineCount());
      }
      rect(item->getTextRect(0));
      FXVPoint centre{item->getWidth() / 2, item->getHeight() / 2};
      item->toWindow(centre);
      out.push_back(list->elementAt(centre.x, centre.y) == item);
    }
  }
  out.insert(out.end(), {list->contentWidth(), list->contentHeight(),
                         list->verticalScrollbar()->getRange()});
  FXVBrowserView::Position down = list->positionInDirection(FXVTerminal::NavigateDown);
  out.push_back(down.element != nullptr ? static_cast<const icontest::GridItem*>(
                                              down.element->getItem())->index
                                        : -1);
  const std::vector<FXVIconGroup*> groups = list->iconGroups();
  list->makeElementVisible(groups.back()->getElements().back());
  out.insert(out.end(), {list->getXPosition(), list->getYPosition()});
  list->setPosition(0, 0);
  return out;
}

// The list laid out again from scratch, its groups placing lazily or not.
void relayout(FXVIconList* list, bool lazily) {
  for (FXVIconGroup* group : list->iconGroups()) group->setLazyPlacement(lazily);
  list->relayout(true);
  list->layout();
}

TEST_F(IconTest, CellsLaidOutWhenAskedAnswerAsCellsLaidOutWhenPlaced) {
  makeList(90, 3, FXVIconList::ListDefaultColumns | FXVIconList::ListGroupChecks,
           {FXVIconList::ModeDetails}, 320, 200);
  showList();
  list->setFocus();
  for (uint32_t key : {kDown, kDown, kEnd, kDown}) {
    FXEvent event;
    event.type = MsgKeyPress;
    event.code = key;
    list->handle(list, fxsel(MsgKeyPress, 0), &event);
    list->update(FXVBrowser::ChangeCurrent);
  }
  for (int32_t mode = FXVIconList::ModeList; mode <= FXVIconList::ModeCategory; ++mode) {
    SCOPED_TRACE(mode);
    list->setViewMode(mode, false);
    relayout(list, true);
    int32_t waiting = 0;
    for (FXVIconGroup* group : list->iconGroups())
      for (FXVTerminal* element : group->getElements())
        waiting += static_cast<FXVIconItem*>(element)->cellsWaiting();
    const bool rows = mode == FXVIconList::ModeList || mode == FXVIconList::ModeDetails;
    EXPECT_EQ(waiting > 0, rows) << "rows wait, icon modes lay out when placed";
    const std::vector<int64_t> lazy = answers(list);
    relayout(list, false);
    EXPECT_EQ(lazy, answers(list));
  }
}

}  // namespace VELMORA_TEST_FILE
