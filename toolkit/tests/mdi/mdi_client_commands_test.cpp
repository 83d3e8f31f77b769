// The client's commands: activation and the maximised state, next and previous through the modal
// filter, the GUI update of the frame commands, closing documents and the window list.

#include <gtest/gtest.h>

#include "toolkit/app/invocation.h"
#include "toolkit/tests/mdi/mdi_client_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using mditest::EntryProbe;
using wintest::RecordingTarget;

class MDICommandsTest : public mditest::MDIClientTest {};

TEST_F(MDICommandsTest, ActivatingAnotherChildMovesTheMaximisedState) {
  FXMDIChild* a = frame(u"a", 10, 10, 200, 150);
  FXMDIChild* b = frame(u"b", 40, 40, 200, 150);
  EXPECT_EQ(client->setActiveChild(a), 1);
  a->maximize(false);
  EXPECT_EQ(client->setActiveChild(b), 1);
  EXPECT_FALSE(a->isMaximized());
  EXPECT_EQ(a->getX(), 10);
  EXPECT_EQ(a->getWidth(), 200);
  EXPECT_TRUE(b->isMaximized());
  EXPECT_TRUE(b->isActive());
  EXPECT_FALSE(a->isActive());
  EXPECT_EQ(client->getActiveChild(), b);
  // Already active: nothing happens.
  EXPECT_EQ(client->setActiveChild(b), 0);
}

TEST_F(MDICommandsTest, ChangedMessagesActivateAndTellTheTarget) {
  RecordingTarget target;
  client->setTarget(&target);
  FXMDIChild* a = frame(u"a", 10, 10, 200, 150);
  EXPECT_EQ(client->handle(a, fxsel(MsgChanged, 0), a), 1);
  EXPECT_EQ(client->getActiveChild(), a);
  ASSERT_EQ(target.ofType(MsgChanged).size(), 1u);
  EXPECT_EQ(target.ofType(MsgChanged)[0].data, a);
  // A deleted child with no sibling left sends data 0: no active child.
  client->handle(a, fxsel(MsgChanged, 0), nullptr);
  EXPECT_EQ(client->getActiveChild(), nullptr);
}

TEST_F(MDICommandsTest, NextAndPreviousSkipHiddenChildrenAndStopAtTheEnds) {
  FXMDIChild* a = frame(u"a", 0, 0, 200, 150);
  FXMDIChild* hidden = frame(u"hidden", 0, 0, 200, 150);
  FXMDIChild* c = frame(u"c", 0, 0, 200, 150);
  hidden->hide();
  client->setActiveChild(a);
  EXPECT_EQ(update(FXWindow::IdMdiPrev).enabledState(), FXWindow::IdDisable);
  EXPECT_EQ(update(FXWindow::IdMdiNext).enabledState(), FXWindow::IdEnable);
  clientCommand(FXWindow::IdMdiNext);
  EXPECT_EQ(client->getActiveChild(), c);
  EXPECT_EQ(update(FXWindow::IdMdiNext).enabledState(), FXWindow::IdDisable);
  clientCommand(FXWindow::IdMdiNext);
  EXPECT_EQ(client->getActiveChild(), c);
  clientCommand(FXWindow::IdMdiPrev);
  EXPECT_EQ(client->getActiveChild(), a);
}

TEST_F(MDICommandsTest, NextSkipsChildrenTheModalLoopRefuses) {
  FXMDIChild* a = frame(u"a", 0, 0, 200, 150);
  frame(u"b", 0, 0, 200, 150);
  client->setActiveChild(a);
  wintest::TestContainer* dialog = topLevel(50, 50, 100, 100);
  {
    FXInvocationScope modal(*app->getCore(), dialog, FXLoopModal);
    EXPECT_EQ(update(FXWindow::IdMdiNext).enabledState(), FXWindow::IdDisable);
    clientCommand(FXWindow::IdMdiNext);
    EXPECT_EQ(client->getActiveChild(), a);
  }
  EXPECT_EQ(update(FXWindow::IdMdiNext).enabledState(), FXWindow::IdEnable);
}

struct UpdateCase {
  uint32_t identifier;
  uint32_t withoutChildren;  // the state told with an empty list
  uint32_t withActive;       // with a maximised active child (the child's own answer for some)
};

TEST_F(MDICommandsTest, GuiUpdateFollowsTheListAndTheActiveChild) {
  const UpdateCase cases[] = {
      {FXWindow::IdMdiTileHorizontal, FXWindow::IdDisable, FXWindow::IdEnable},
      {FXWindow::IdMdiTileVertical, FXWindow::IdDisable, FXWindow::IdEnable},
      {FXWindow::IdMdiCascade, FXWindow::IdDisable, FXWindow::IdEnable},
      {FXWindow::IdMdiCloseAll, FXWindow::IdDisable, FXWindow::IdEnable},
      {FXWindow::IdMdiCloseDocument, FXWindow::IdDisable, FXWindow::IdEnable},
      {FXWindow::IdMdiClose, FXWindow::IdDisable, FXWindow::IdEnable},
      {FXWindow::IdMdiMaximize, FXWindow::IdDisable, FXWindow::IdDisable},
      {FXWindow::IdMdiRestore, FXWindow::IdDisable, FXWindow::IdEnable},
      {FXWindow::IdMdiMenuClose, FXWindow::IdHide, FXWindow::IdShow},
      {FXMDIClient::IdWindowListStart, FXWindow::IdHide, FXWindow::IdShow},
  };
  auto stateOf = [](const EntryProbe& probe, uint32_t like) {
    return (like == FXWindow::IdHide || like == FXWindow::IdShow) ? probe.shownState()
                                                                   : probe.enabledState();
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.identifier);
    EXPECT_EQ(stateOf(update(c.identifier), c.withoutChildren), c.withoutChildren);
  }
  FXMDIChild* a = frame(u"a", 0, 0, 200, 150);
  client->setActiveChild(a);
  a->maximize(false);
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.identifier);
    EXPECT_EQ(stateOf(update(c.identifier), c.withActive), c.withActive);
  }
}

TEST_F(MDICommandsTest, UnmappedMessagesGoToTheActiveChild) {
  RecordingTarget document;
  FXMDIChild* a = frame(u"a", 0, 0, 200, 150);
  a->setTarget(&document);
  EXPECT_EQ(client->handle(nullptr, fxsel(MsgRestore, 0), nullptr), 0);
  client->setActiveChild(a);
  EXPECT_EQ(client->handle(nullptr, fxsel(MsgRestore, 0), nullptr), 1);
  EXPECT_EQ(document.ofType(MsgRestore).size(), 1u);
}

struct CloseAllCase {
  const char* what;
  int32_t firstAnswer, secondAnswer;
  int32_t answer;
  int32_t childrenLeft;
};

TEST_F(MDICommandsTest, CloseAllAsksEachDocumentOnceAndARefusalKeepsEveryChild) {
  const CloseAllCase cases[] = {
      {"both documents agree", 1, 1, 1, 0},
      {"the second document refuses", 1, 0, 0, 3},
      {"the first document refuses", 0, 1, 0, 3},
  };
  for (const CloseAllCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingTarget first, second;
    first.answer = c.firstAnswer;
    second.answer = c.secondAnswer;
    FXMDIChild* children[] = {frame(u"1a", 0, 0, 200, 150), frame(u"1b", 0, 0, 200, 150),
                              frame(u"2", 0, 0, 200, 150)};
    children[0]->setTarget(&first);
    children[1]->setTarget(&first);
    children[2]->setTarget(&second);
    client->setActiveChild(children[1]);
    EXPECT_EQ(clientCommand(FXWindow::IdMdiCloseAll), c.answer);
    const size_t asked = first.ofType(MsgCloseDocument).size() +
                         second.ofType(MsgCloseDocument).size();
    EXPECT_EQ(asked, c.firstAnswer ? 2u : 1u);
    EXPECT_EQ(first.ofType(MsgCloseDocument).size(), 1u);
    EXPECT_EQ(listLength(), c.childrenLeft);
    if (c.childrenLeft == 0) {
      EXPECT_EQ(client->getActiveChild(), nullptr);
    }
    while (FXMDIChild* child = client->getMDIChildFirst()) delete child;
  }
}

TEST_F(MDICommandsTest, CloseDocumentClosesEveryChildOfTheActiveDocument) {
  RecordingTarget document, other;
  FXMDIChild* a = frame(u"a", 0, 0, 200, 150);
  FXMDIChild* b = frame(u"b", 0, 0, 200, 150);
  FXMDIChild* c = frame(u"c", 0, 0, 200, 150);
  a->setTarget(&document);
  b->setTarget(&other);
  c->setTarget(&document);
  EXPECT_EQ(clientCommand(FXWindow::IdMdiCloseDocument), 0);
  client->setActiveChild(c);
  EXPECT_EQ(clientCommand(FXWindow::IdMdiCloseDocument), 1);
  EXPECT_EQ(client->getMDIChildFirst(), b);
  EXPECT_EQ(client->getMDIChildLast(), b);
  // A refusing document keeps its child.
  other.answer = 0;
  client->setActiveChild(b);
  EXPECT_EQ(clientCommand(FXWindow::IdMdiCloseDocument), 0);
  EXPECT_EQ(listLength(), 1);
}

TEST_F(MDICommandsTest, CloseDocumentWithoutTargetClosesTheActiveChildOnly) {
  FXMDIChild* a = frame(u"a", 0, 0, 200, 150);
  FXMDIChild* b = frame(u"b", 0, 0, 200, 150);
  client->setActiveChild(b);
  EXPECT_EQ(clientCommand(FXWindow::IdMdiCloseDocument), 1);
  EXPECT_EQ(client->getMDIChildFirst(), a);
  EXPECT_EQ(listLength(), 1);
}

struct EntryCase {
  uint32_t identifier;
  const char16_t* label;  // null: the entry is hidden
  uint32_t check;
};

TEST_F(MDICommandsTest, WindowListEntriesNumberTheChildrenAndCheckTheActiveOne) {
  frame(u"Alpha", 0, 0, 200, 150);
  frame(u"Beta", 0, 0, 200, 150);
  FXMDIChild* third = frame(u"Fish & Chips", 0, 0, 200, 150);
  client->setActiveChild(third);
  const EntryCase cases[] = {
      {FXMDIClient::IdWindow1, u"&1 Alpha", FXWindow::IdUncheck},
      {FXMDIClient::IdWindow2, u"&2 Beta", FXWindow::IdUncheck},
      // The "&" of the title shows as itself instead of marking a hot key.
      {FXMDIClient::IdWindow3, u"&3 Fish && Chips", FXWindow::IdCheck},
      {FXMDIClient::IdWindow4, nullptr, FXWindow::IdNone},
      {FXMDIClient::IdWindow10, nullptr, FXWindow::IdNone},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.identifier);
    EntryProbe entry = update(c.identifier);
    EXPECT_EQ(entry.shownState(), c.label ? FXWindow::IdShow : FXWindow::IdHide);
    if (c.label) {
      EXPECT_EQ(entry.label.compareUtf16(c.label), 0);
    }
    EXPECT_EQ(entry.checkState(), c.check);
  }
  clientCommand(FXMDIClient::IdWindow1);
  EXPECT_EQ(client->getActiveChild(), client->getMDIChildFirst());
  clientCommand(FXMDIClient::IdWindow4);
  EXPECT_EQ(client->getActiveChild(), nullptr);
}

TEST_F(MDICommandsTest, TheTenthWindowListEntryIsNumberedOneAndZero) {
  for (int32_t i = 0; i < 9; ++i) frame(u"doc", 0, 0, 200, 150);
  frame(u"Tenth", 0, 0, 200, 150);
  EXPECT_EQ(update(FXMDIClient::IdWindow10).label.compareUtf16(u"1&0 Tenth"), 0);
}

TEST_F(MDICommandsTest, ForAllDocumentsReachesOnlyTheDocumentsChildren) {
  RecordingTarget document;
  FXMDIChild* a = frame(u"a", 0, 0, 200, 150);
  frame(u"b", 0, 0, 200, 150);
  a->setTarget(&document);
  EXPECT_EQ(client->forAllDocuments(nullptr, nullptr, fxsel(MsgRestore, 0), nullptr), 0);
  EXPECT_EQ(client->forAllDocuments(&document, nullptr, fxsel(MsgRestore, 0), nullptr), 1);
  EXPECT_EQ(document.ofType(MsgRestore).size(), 1u);
  EXPECT_EQ(client->forAllChildren(nullptr, fxsel(MsgRestore, 0), nullptr), 1);
  EXPECT_EQ(document.ofType(MsgRestore).size(), 2u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
