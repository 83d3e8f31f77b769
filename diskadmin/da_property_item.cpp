#include "diskadmin/da_property_item.h"

#include "appframe/velmora_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_preview.h"
#include "diskadmin/da_texts.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/layout/packer.h"

extern const FXEmbeddedArt fxart_property_overview;

namespace {

constexpr uint32_t kFillBoth = 0xc00;
// A left-justified label.
constexpr uint32_t kNoteOptions = 0x8000;
constexpr char16_t kFieldSeparator = u'\t';

}  // namespace

FXVDaPropertyItem::FXVDaPropertyItem(FXVDaBrowser* browser, int32_t type)
    : FXVPropertyItem(browser, FXUnicodeString()), browser(browser), type(type) {}

FXUnicodeString FXVDaPropertyItem::getCaption() {
  return type == OverviewType ? diskadmin::catalogue(OverviewText) : FXUnicodeString();
}

FXIcon* FXVDaPropertyItem::getIcon() {
  return type == OverviewType ? loadPicture(fxart_property_overview) : nullptr;
}

void FXVDaPropertyItem::createPage(FXComposite* parent) {
  if (type != OverviewType) return;
  auto* frame = new FXVerticalFrame(parent, kFillBoth, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  auto* preview = new FXVDaPreview(frame, browser);
  preview->setItem(browser->getCurrentItem());
}

FXIcon* FXVDaPropertyItem::loadPicture(const FXEmbeddedArt& art) const {
  auto* application = browser != nullptr ? browser->getApp() : nullptr;
  if (application == nullptr) return nullptr;
  return application->getResourceIcon(art.bytes, art.size, IconOptions, IconClearColour, false,
                                      0);
}

void FXVDaPropertyItem::addRow(int captionsText, int32_t row, const FXUnicodeString& value) {
  addDetail(diskadmin::catalogue(captionsText).section(row, kFieldSeparator), value);
}

void FXVDaPropertyItem::addNote(FXComposite* parent, const FXUnicodeString& text) {
  new FXLabel(parent, text, nullptr, kNoteOptions, 0, 0, 0, 0, 2, 2, 2, 2);
}
