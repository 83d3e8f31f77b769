#pragma once
// The drawing base of the disk bar graph, shared with the partition resizer: the nine skins every
// block is drawn from, loaded by the first view that takes a reference and released with the
// last, and the making of a block for an item. GUI thread.

#include <cstdint>

class FXApp;
class FXImage;
class FXVBrowserItem;
class FXVBrowserViewGroup;
class FXVBrowserViewItem;
class FXVDaBrowser;

class FXVDaBaseGraphView {
 public:
  // The shared images; frames of a strip are stacked vertically.
  enum : int32_t {
    ImageBlock = 0,          // 60 x 116: partition block, enabled and disabled
    ImageUsed = 1,           // 9 x 30: used-space bar, enabled and disabled
    ImageStripe = 2,         // 9 x 9: top stripe, tinted with the block colour
    ImageStripeOverlay = 3,  // 9 x 18: top stripe overlay, enabled and disabled
    ImageDisk = 4,           // 60 x 174: disk block, enabled, spare and disabled
    ImageProblem = 5,        // 12 x 12: file-system problem mark
    ImageCheckBoxed = 6,     // 14 x 12: check mark of views with option 0x80000000
    ImageCheck = 7,          // 13 x 13: check mark of other views
    ImageSelection = 8,      // 60 x 4: selection strip
    SharedImageCount = 9,
  };
  // imageFlags: this view holds a reference on the shared images.
  static constexpr uint32_t ImagesHeld = 0x1;
  // drawSkin modes: a plain skin, and one tinted with the foreground colour.
  static constexpr uint32_t SkinPlain = 31;
  static constexpr uint32_t SkinTinted = 95;

  FXVDaBaseGraphView() = default;
  FXVDaBaseGraphView(const FXVDaBaseGraphView&) = delete;
  FXVDaBaseGraphView& operator=(const FXVDaBaseGraphView&) = delete;
  virtual ~FXVDaBaseGraphView() = default;

  // A block for an item (taking ownership of it): a disk block outside kinds 7 to 12, a
  // partition block inside; loaded, with the browser's icon and colour.
  virtual FXVBrowserViewItem* createGraphItem(FXVDaBrowser* browser, FXVBrowserViewGroup* line,
                                              FXVBrowserItem* item);

  // Takes a reference on the shared images, loading them when none was held; once per view.
  void attachImages(FXApp* application);
  // Gives the reference back; the last one releases the images.
  void detachImages(FXApp* application);

  // The shared image at an index, or null while no view holds a reference.
  static FXImage* sharedImage(int32_t index);
  static int32_t getSharedImageUsers();

  FXImage* getCheckImage() const { return checkImage; }
  uint32_t getImageFlags() const { return imageFlags; }

 protected:
  // The image drawn on checked blocks, or none; a shared image, never owned.
  FXImage* checkImage = nullptr;
  uint32_t imageFlags = 0;
};
