#include "toolkit/mdi/mdi_client.h"

#include "toolkit/app/app.h"

// clang-format off
static const FXMapEntry mdiClientMap[] = {
    fxmapentry<&FXMDIClient::onChanged>(MsgChanged, 0),
    fxmapentry<&FXMDIClient::onConfigure>(MsgConfigure, 0),
    fxmapentry<&FXMDIClient::onUpdNext>(MsgUpdate, FXWindow::IdMdiNext),
    fxmapentry<&FXMDIClient::onUpdPrev>(MsgUpdate, FXWindow::IdMdiPrev),
    fxmapentry<&FXMDIClient::onUpdAnyChildren>(MsgUpdate, FXWindow::IdMdiTileHorizontal),
    fxmapentry<&FXMDIClient::onUpdAnyChildren>(MsgUpdate, FXWindow::IdMdiTileVertical),
    fxmapentry<&FXMDIClient::onUpdAnyChildren>(MsgUpdate, FXWindow::IdMdiCascade),
    fxmapentry<&FXMDIClient::onUpdActiveChild>(MsgUpdate, FXWindow::IdMdiMaximize),
    fxmapentry<&FXMDIClient::onUpdActiveChild>(MsgUpdate, FXWindow::IdMdiMinimize),
    fxmapentry<&FXMDIClient::onUpdActiveChild>(MsgUpdate, FXWindow::IdMdiRestore),
    fxmapentry<&FXMDIClient::onUpdActiveChild>(MsgUpdate, FXWindow::IdMdiClose),
    fxmapentry<&FXMDIClient::onUpdMenuActiveChild>(MsgUpdate, FXWindow::IdMdiMenuWindow),
    fxmapentry<&FXMDIClient::onUpdMenuActiveChild>(MsgUpdate, FXWindow::IdMdiMenuMinimize),
    fxmapentry<&FXMDIClient::onUpdMenuActiveChild>(MsgUpdate, FXWindow::IdMdiMenuRestore),
    fxmapentry<&FXMDIClient::onUpdMenuActiveChild>(MsgUpdate, FXWindow::IdMdiMenuClose),
    fxmapentry<&FXMDIClient::onUpdCloseDocument>(MsgUpdate, FXWindow::IdMdiCloseDocument),
    fxmapentry<&FXMDIClient::onUpdAnyChildren>(MsgUpdate, FXWindow::IdMdiCloseAll),
    fxmapentry<&FXMDIClient::onUpdWindowListStart>(MsgUpdate, FXMDIClient::IdWindowListStart),
    fxmaprange<&FXMDIClient::onUpdWindowEntry>(MsgUpdate, FXMDIClient::IdWindow1,
                                               FXMDIClient::IdWindow10),
    fxmapentry<&FXMDIClient::onCmdNext>(MsgCommand, FXWindow::IdMdiNext),
    fxmapentry<&FXMDIClient::onCmdPrev>(MsgCommand, FXWindow::IdMdiPrev),
    fxmapentry<&FXMDIClient::onCmdTileHorizontal>(MsgCommand, FXWindow::IdMdiTileHorizontal),
    fxmapentry<&FXMDIClient::onCmdTileVertical>(MsgCommand, FXWindow::IdMdiTileVertical),
    fxmapentry<&FXMDIClient::onCmdCascade>(MsgCommand, FXWindow::IdMdiCascade),
    fxmapentry<&FXMDIClient::onCmdCloseDocument>(MsgCommand, FXWindow::IdMdiCloseDocument),
    fxmapentry<&FXMDIClient::onCmdCloseAll>(MsgCommand, FXWindow::IdMdiCloseAll),
    fxmaprange<&FXMDIClient::onCmdWindowEntry>(MsgCommand, FXMDIClient::IdWindow1,
                                               FXMDIClient::IdWindow10),
};
// clang-format on
FX_REGISTER_CLASS(FXMDIClient, FXScrollArea, mdiClientMap);

FXMDIClient::FXMDIClient() = default;

FXMDIClient::FXMDIClient(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                         int32_t width, int32_t height)
    : FXScrollArea(parent, options, x, y, width, height) {
  backColor = getApp()->getColor(3);
}

FXMDIClient::~FXMDIClient() {
  firstChild = lastChild = activeChild = nullptr;
}

int32_t FXMDIClient::handleUnmapped(FXObject*, uint32_t, void*) { return 0; }
void FXMDIClient::save(FXStream& stream) const { FXScrollArea::save(stream); }
void FXMDIClient::load(FXStream& stream) { FXScrollArea::load(stream); }
void FXMDIClient::layout() { FXScrollArea::layout(); }
void FXMDIClient::requestLayout() {
  FXScrollArea::requestLayout();
  flags |= FlagRecalc;
}
int32_t FXMDIClient::contentWidth() { return width; }
int32_t FXMDIClient::contentHeight() { return height; }
void FXMDIClient::shiftContents(int32_t x, int32_t y) { FXScrollArea::shiftContents(x, y); }
int32_t FXMDIClient::setActiveChild(FXMDIChild*, bool) { return 0; }
int32_t FXMDIClient::forAllChildren(FXObject*, uint32_t, void*) { return 0; }
int32_t FXMDIClient::forAllDocuments(FXObject*, FXObject*, uint32_t, void*) { return 0; }
FXMDIChild* FXMDIClient::nextAvailable() const { return nullptr; }
FXMDIChild* FXMDIClient::prevAvailable() const { return nullptr; }
void FXMDIClient::recomputeBounds() {}
void FXMDIClient::tile(bool) {}
int32_t FXMDIClient::onChanged(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onConfigure(FXObject*, uint32_t, void*) { return 0; }
int32_t FXMDIClient::onUpdNext(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onUpdPrev(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onUpdAnyChildren(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onUpdActiveChild(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onUpdMenuActiveChild(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onUpdCloseDocument(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onUpdWindowListStart(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onUpdWindowEntry(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onCmdNext(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onCmdPrev(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onCmdTileHorizontal(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onCmdTileVertical(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onCmdCascade(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onCmdCloseDocument(FXObject*, uint32_t, void*) { return 0; }
int32_t FXMDIClient::onCmdCloseAll(FXObject*, uint32_t, void*) { return 1; }
int32_t FXMDIClient::onCmdWindowEntry(FXObject*, uint32_t, void*) { return 1; }
