#pragma once
// FXVFileBrowserIterator: walks the entries of a file item's directory, then the children that
// sub-browsers contribute. It does no filtering: every entry becomes an item (hidden ones
// included); views decide what to show. Owned by whoever asked the browser for it; the thread
// that steps it owns it.

#include <cstdint>
#include <memory>

#include "appframe/browser/browser_item.h"
#include "files/dir_object.h"

class FXVFileBrowserIterator : public FXVBrowserIterator {
 public:
  enum : uint32_t {
    QuietListing = 0x2,  // the network logon prompt is off while stepping
  };

  FXVFileBrowserIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                         uint32_t flags);
  ~FXVFileBrowserIterator() override;
  FXVFileBrowserIterator(const FXVFileBrowserIterator&) = delete;
  FXVFileBrowserIterator& operator=(const FXVFileBrowserIterator&) = delete;

  // The first step (once); true when the directory could be listed, also when it is empty.
  bool start();
  // start, then whether an own entry is there.
  bool first() override;
  void next() override;
  FXVBrowserItem* makeCurrent() override;
  // A local folder's entries go over as made: they share the listing's directory object, which
  // the items' copies only read (its path), so the items may go to another thread together.
  // Other entries go as clones.
  FXVBrowserItem* takeCurrent() override;
  bool hasOwnChild() const override;

  i_dir::iterator* dirIterator() const { return dirIterator_.get(); }

 private:
  void step();

  std::unique_ptr<i_dir::iterator> dirIterator_;
  // The parent's directory, opened once for every item of the listing.
  std::shared_ptr<i_dir> listedDir_;
  uint32_t flags_;
  bool started_ = false;
};
