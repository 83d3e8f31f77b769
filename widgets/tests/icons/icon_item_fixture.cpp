#include "widgets/tests/icons/icon_item_fixture.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/dc.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"

namespace itemtest {

namespace {

// A browser item known by its name.
class NamedItem : public FXVBrowserItem {
 public:
  explicit NamedItem(const char16_t* name) : name(richtest::u16(name)) {}
  FXUnicodeString getName() const override { return name; }
  FXVBrowserItem* clone() const override { return new NamedItem(*this); }
  FXUnicodeString name;
};

}  // namespace

ItemHost::ItemHost(FXComposite* parent, FXVBrowser* browser) : FXVBrowserView(parent, browser, 0) {
  checkStrip.reset(fxvmakecheckstrip(getApp()));
  collapseStrip.reset(fxvmakecollapsestrip(getApp()));
  skin.reset(fxvmakeselectionskin(getApp()));
  checkStrip->create();
  collapseStrip->create();
  skin->create();
}

ItemHost::~ItemHost() { root.clearElements(); }

FXFont* ItemHost::getStyleFont() const { return getApp()->getFont(0); }

const Column* ItemHost::find(int32_t column) const {
  for (const Column& entry : columns)
    if (entry.id == column) return &entry;
  return nullptr;
}

int32_t ItemHost::getColumnOffset(int32_t column) const {
  const Column* found = find(column);
  return found != nullptr ? found->offset : 0;
}

int32_t ItemHost::getColumnWidth(int32_t column) const {
  const Column* found = find(column);
  return found != nullptr ? found->width : 0;
}

uint32_t ItemHost::getColumnFlags(int32_t column) const {
  const Column* found = find(column);
  return found != nullptr ? found->flags : 0;
}

void ItemHost::paintWindowBackground(FXDC* dc, const FXVRect& rect) {
  dc->setForeColor(kPictureColour);
  dc->paintRect(rect.x, rect.y, rect.w, rect.h);
}

int32_t ItemHost::handleUnmapped(FXObject* sender, uint32_t selector, void* data) {
  const uint32_t type = fxseltype(selector);
  if (type == FXVIconGroup::NoticeAnimationStart || type == FXVIconGroup::NoticeAnimationEnd) {
    notices.push_back({type, Processor::MonotonicMicroseconds()});
    return 1;
  }
  return FXVBrowserView::handleUnmapped(sender, selector, data);
}

void ItemTest::SetUp() {
  ViewTest::SetUp();
  browser = new FXVBrowser(nullptr);
}

void ItemTest::TearDown() {
  delete top;
  top = nullptr;
  icons.clear();
  browser->Release();
  ViewTest::TearDown();
}

ItemHost* ItemTest::makeHost(int32_t width, int32_t height) {
  makeTop(width, height);
  host = new ItemHost(top, browser);
  host->position(0, 0, width, height);
  showTop();
  return host;
}

FXVIconGroup* ItemTest::makeGroup(int32_t id) { return new FXVIconGroup(host, id, nullptr); }

FXVIconItem* ItemTest::makeItem(FXVIconGroup* group, const char16_t* text) {
  auto* item = new FXVIconItem(group, new NamedItem(text != nullptr ? text : u""));
  if (text != nullptr) item->setCellText(0, richtest::u16(text));
  return item;
}

FXIcon* ItemTest::makeIcon(int32_t size, uint32_t colour, bool overlay) {
  auto icon = std::make_unique<FXIcon>(&application(), nullptr, 0,
                                       ImageOwned | ImageKeep | ImageAlpha, size,
                                       size);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const bool inked = !overlay || (x >= size / 2 && y >= size / 2);
      icon->putPixel(x, y, inked ? colour : 0);
    }
  icon->create();
  icons.push_back(std::move(icon));
  return icons.back().get();
}

void ItemTest::paintHost() {
  host->repaint();
  walk();
}

uint32_t ItemTest::hostColour(int32_t x, int32_t y) {
  int16_t screenX = int16_t(x);
  int16_t screenY = int16_t(y);
  host->translateToScreen(screenX, screenY);
  return screenColour(screenX, screenY);
}

bool ItemTest::showsCheckFrame(int32_t x, int32_t y, int32_t frame) {
  // The reference is drawn below the area under test, where the tests leave the host empty.
  constexpr int32_t kSpareY = 170;
  {
    auto device = FXPaintDevice::forWindow(host);
    device->setBackColor(0xffffffff);
    device->drawImage(FXRectangle(0, kSpareY, 16, 16), host->getCheckStrip(), 0, frame * 16);
  }
  for (int32_t row = 0; row < 16; ++row)
    for (int32_t column = 0; column < 16; ++column)
      if (hostColour(x + column, y + row) != hostColour(column, kSpareY + row)) return false;
  return true;
}

}  // namespace itemtest
