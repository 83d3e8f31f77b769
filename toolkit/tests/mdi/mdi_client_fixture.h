#pragma once
// The MDI client tests' pieces over the MDI fixture: a menu-entry stand-in that keeps what the
// client's GUI update tells it, and helpers that ask the client as a menu entry would.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/mdi/mdi_fixture.h"
#include "toolkit/text/unicode_string.h"

namespace mditest {

using layouttest::Rect;
using layouttest::rectOf;

// Stands in for a menu entry or button: keeps the state commands it is sent and the label.
class EntryProbe : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (fxseltype(selector) != MsgCommand) return 0;
    const uint32_t identifier = fxselid(selector);
    told.push_back(identifier);
    if (identifier == FXWindow::IdSetStringValue) label = *static_cast<FXUnicodeString*>(data);
    return 1;
  }
  // The last of the given state commands it was told, IdNone when none.
  uint32_t lastOf(std::initializer_list<uint32_t> identifiers) const {
    for (auto it = told.rbegin(); it != told.rend(); ++it)
      for (uint32_t identifier : identifiers)
        if (*it == identifier) return identifier;
    return FXWindow::IdNone;
  }
  uint32_t enabledState() const { return lastOf({FXWindow::IdEnable, FXWindow::IdDisable}); }
  uint32_t shownState() const { return lastOf({FXWindow::IdShow, FXWindow::IdHide}); }
  uint32_t checkState() const { return lastOf({FXWindow::IdCheck, FXWindow::IdUncheck}); }
  std::vector<uint32_t> told;
  FXUnicodeString label;
};

class MDIClientTest : public MdiTest {
 protected:
  // The client's GUI update of a command, as a menu entry with that identifier would ask it.
  EntryProbe update(uint32_t identifier) {
    EntryProbe probe;
    client->handle(&probe, fxsel(MsgUpdate, identifier), nullptr);
    return probe;
  }
  int32_t clientCommand(uint32_t identifier) { return command(client, identifier); }
  int32_t listLength() const {
    int32_t length = 0;
    for (FXMDIChild* child = client->getMDIChildFirst(); child; child = child->getNext()) ++length;
    return length;
  }
};

}  // namespace mditest
