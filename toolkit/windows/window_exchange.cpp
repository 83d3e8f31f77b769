// The selection and the clipboard, and the data requests shared with drag-and-drop: ownership is
// kept in the application core, data moves through its one transfer slot, synchronously.

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/windows/window.h"

uint32_t FXWindow::dragTypeDelete = 0;
uint32_t FXWindow::dragTypeText = 0;
uint32_t FXWindow::dragTypeColor = 0;
uint32_t FXWindow::dragTypeUriList = 0;
const FXUnicodeString FXWindow::deleteTypeName = FXUnicodeString::fromUtf16(u"DELETE");
const FXUnicodeString FXWindow::textTypeName = FXUnicodeString::fromUtf16(u"text/plain");
const FXUnicodeString FXWindow::colorTypeName = FXUnicodeString::fromUtf16(u"application/x-color");
const FXUnicodeString FXWindow::uriListTypeName = FXUnicodeString::fromUtf16(u"text/uri-list");

namespace {

// What differs between the selection and the clipboard.
struct FXOwnedChannel {
  uint32_t channel;
  FXWindow* FXAppCore::*owner;
  uint32_t lostMessage;
  uint32_t gainedMessage;
  const char* acquireName;
};

constexpr FXOwnedChannel kSelection{FXChannelSelection, &FXAppCore::selectionOwner,
                                    MsgSelectionLost, MsgSelectionGained, "acquireSelection"};
constexpr FXOwnedChannel kClipboard{FXChannelClipboard, &FXAppCore::clipboardOwner,
                                    MsgClipboardLost, MsgClipboardGained, "acquireClipboard"};

bool isCreated(const FXWindow* window) { return (window->getFlags() & FXWindow::FlagCreated) != 0; }

bool acquireChannel(FXWindow* window, const FXOwnedChannel& channel, const uint32_t* types,
                    uint32_t count) {
  if (!isCreated(window)) return false;
  if (types == nullptr || count == 0)
    fxfatal("%s::%s: should have at least one type to select.", window->getClassName(),
            channel.acquireName);
  FXApp* application = window->getApp();
  FXAppCore& core = *application->getCore();
  if (FXWindow* previous = core.*channel.owner) {
    // Given up before the owner hears of it, so that a lost handler which takes the channel
    // back acquires it afresh instead of being told again that it lost it.
    core.*channel.owner = nullptr;
    core.setChannelTypes(channel.channel, nullptr, 0);
    previous->handle(application, fxsel(channel.lostMessage, 0), core.getCurrentEvent());
    if (core.*channel.owner != nullptr) return true;
  }
  core.setChannelTypes(channel.channel, types, count);
  core.*channel.owner = window;
  window->handle(application, fxsel(channel.gainedMessage, 0), core.getCurrentEvent());
  return true;
}

bool releaseChannel(FXWindow* window, const FXOwnedChannel& channel) {
  if (!isCreated(window)) return false;
  FXAppCore& core = *window->getApp()->getCore();
  if (core.*channel.owner != window) return false;
  window->handle(window, fxsel(channel.lostMessage, 0), core.getCurrentEvent());
  core.setChannelTypes(channel.channel, nullptr, 0);
  core.*channel.owner = nullptr;
  return true;
}

}  // namespace

void FXWindow::requireCreated(const char* operation) const {
  if (!isCreated(this))
    fxfatal("%s::%s: window has not yet been created.", getClassName(), operation);
}

bool FXWindow::acquireSelection(const uint32_t* types, uint32_t count) {
  return acquireChannel(this, kSelection, types, count);
}

bool FXWindow::releaseSelection() { return releaseChannel(this, kSelection); }

bool FXWindow::hasSelection() const { return application->getCore()->selectionOwner == this; }

bool FXWindow::acquireClipboard(const uint32_t* types, uint32_t count) {
  return acquireChannel(this, kClipboard, types, count);
}

bool FXWindow::releaseClipboard() { return releaseChannel(this, kClipboard); }

bool FXWindow::ownsClipboard() const { return application->getCore()->clipboardOwner == this; }

bool FXWindow::getDNDTypes(uint32_t channel, uint32_t*& types, uint32_t& count) const {
  application->getCore()->copyTypes(channel, const_cast<FXWindow*>(this), types, count);
  return types != nullptr;
}

bool FXWindow::offeredDNDType(uint32_t channel, uint32_t type) const {
  requireCreated("offeredDNDType");
  uint32_t* types = nullptr;
  uint32_t count = 0;
  if (!getDNDTypes(channel, types, count)) return false;
  const bool offered = std::find(types, types + count, type) != types + count;
  fxfree(&types);
  return offered;
}

bool FXWindow::getDNDData(uint32_t channel, uint32_t type, uint8_t*& data, uint32_t& size) const {
  requireCreated("getDNDData");
  application->getCore()->requestData(channel, const_cast<FXWindow*>(this), type, data, size);
  return data != nullptr;
}

bool FXWindow::setDNDData(uint32_t, uint32_t type, uint8_t* data, uint32_t size) const {
  requireCreated("setDNDData");
  application->getCore()->supplyData(const_cast<FXWindow*>(this), type, data, size);
  return true;
}

bool FXWindow::getDNDText(uint32_t channel, uint32_t type, FXUnicodeString& text) const {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!getDNDData(channel, type, data, size)) return false;
  int32_t units = int32_t(size / 2);
  const char16_t* read = reinterpret_cast<const char16_t*>(data);
  // The sender's terminating zero is not part of the text.
  if (units > 0 && read[units - 1] == u'\0') --units;
  text = FXUnicodeString::fromUtf16N(read, units);
  fxfree(&data);
  return true;
}

bool FXWindow::setDNDText(uint32_t channel, uint32_t type, const FXUnicodeString& text) const {
  const int32_t units = text.length();
  const uint32_t size = uint32_t(units + 1) * 2;
  uint8_t* data = nullptr;
  if (!fxmalloc(&data, size)) return false;
  char16_t* written = reinterpret_cast<char16_t*>(data);
  text.copyUnits(0, units, written, 0);
  written[units] = u'\0';
  return setDNDData(channel, type, data, size);
}

int32_t FXWindow::onOwnershipChange(FXObject*, uint32_t selector, void* data) {
  notifyTarget(fxseltype(selector), data);
  return 1;
}
