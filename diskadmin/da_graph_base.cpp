// The bar graph's shared skins and the making of its blocks.
#include "diskadmin/da_graph_base.h"

#include <array>

#include "diskadmin/da_browser.h"
#include "diskadmin/da_graph_items.h"
#include "diskadmin/da_items.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/png_image.h"

extern const FXEmbeddedArt fxart_graph_block;
extern const FXEmbeddedArt fxart_graph_used;
extern const FXEmbeddedArt fxart_graph_stripe;
extern const FXEmbeddedArt fxart_graph_stripe_overlay;
extern const FXEmbeddedArt fxart_graph_disk;
extern const FXEmbeddedArt fxart_graph_problem;
extern const FXEmbeddedArt fxart_graph_check_boxed;
extern const FXEmbeddedArt fxart_graph_check;
extern const FXEmbeddedArt fxart_graph_selection;

namespace {

struct SkinSource {
  const FXEmbeddedArt* art;
  uint32_t options;
};

// Options 28 for the backgrounds and the bar, 44 (an alpha mask drawn in the foreground colour)
// for the stripe, 12 for the rest; the selection strip is a PNG image object of its own.
const std::array<SkinSource, FXVDaBaseGraphView::SharedImageCount> kSkins{{
    {&fxart_graph_block, 28},
    {&fxart_graph_used, 28},
    {&fxart_graph_stripe, 44},
    {&fxart_graph_stripe_overlay, 12},
    {&fxart_graph_disk, 28},
    {&fxart_graph_problem, 12},
    {&fxart_graph_check_boxed, 12},
    {&fxart_graph_check, 12},
    {&fxart_graph_selection, 20},
}};

std::array<FXImage*, FXVDaBaseGraphView::SharedImageCount> sharedImages{};
int32_t sharedGraphImageUsers = 0;

void loadSharedImages(FXApp* application) {
  for (size_t index = 0; index + 1 < kSkins.size(); ++index) {
    const SkinSource& source = kSkins[index];
    sharedImages[index] =
        application->loadImage(source.art->bytes, source.art->size, source.options, 0);
  }
  const SkinSource& strip = kSkins.back();
  sharedImages.back() =
      new FXPNGImage(application, strip.art->bytes, strip.art->size, strip.options, 1, 1);
  for (FXImage* image : sharedImages)
    if (image != nullptr) image->create();
}

void releaseSharedImages(FXApp* application) {
  for (size_t index = 0; index + 1 < sharedImages.size(); ++index) {
    if (sharedImages[index] != nullptr) application->releaseObject(sharedImages[index]);
    sharedImages[index] = nullptr;
  }
  delete sharedImages.back();
  sharedImages.back() = nullptr;
}

}  // namespace

void FXVDaBaseGraphView::attachImages(FXApp* application) {
  if (imageFlags & ImagesHeld) return;
  if (sharedGraphImageUsers++ == 0) loadSharedImages(application);
  imageFlags |= ImagesHeld;
}

void FXVDaBaseGraphView::detachImages(FXApp* application) {
  if (!(imageFlags & ImagesHeld)) return;
  if (--sharedGraphImageUsers == 0) releaseSharedImages(application);
  imageFlags &= ~ImagesHeld;
}

FXImage* FXVDaBaseGraphView::sharedImage(int32_t index) {
  if (index < 0 || index >= SharedImageCount) return nullptr;
  return sharedImages[size_t(index)];
}

int32_t FXVDaBaseGraphView::getSharedImageUsers() { return sharedGraphImageUsers; }

FXVBrowserViewItem* FXVDaBaseGraphView::createGraphItem(FXVDaBrowser* browser,
                                                        FXVBrowserViewGroup* line,
                                                        FXVBrowserItem* item) {
  const bool partition = FXVDaBrowserItem::isPartitionKind(item->getKind());
  FXVDaGraphViewItem* block =
      partition ? static_cast<FXVDaGraphViewItem*>(new FXVDaGraphHolderItem(line, item))
                : new FXVDaGraphDiskItem(line, item);
  if (FXVDaBrowserItem* daItem = daItemOf(item)) daItem->load();
  block->setIcon(browser->getItemIcon(item, partition ? 0 : 1));
  block->setColor(browser->getItemColor(item));
  return block;
}
