#include "fsdrivers/ntfs/ntfs_index.h"

#include "files/file_error.h"

namespace ntfs {

void IndexCursor::MoveDown(const IndexPosition& next) {
  if (!visited_.insert(next.vcn).second) throw fe_corrupted;
  path_.push_back(position_);
  position_ = next;
}

bool IndexCursor::Seek(const uint8_t* key) {
  path_.clear();
  visited_.clear();
  position_ = index_->RootPosition();
  for (;;) {
    // An end entry has no key: the search goes on into its subnode.
    const int rc = IsEndEntry(position_.entry) ? -1 : index_->CompareWithKey(position_.entry, key);
    if (rc == 0) return true;
    const IndexPosition next = rc < 0 ? index_->Step(position_) : index_->Child(position_);
    if (!next) return false;
    if (next.node != position_.node) {
      MoveDown(next);
    } else {
      position_ = next;
    }
  }
}

void IndexCursor::DescendLeftmost() {
  for (IndexPosition child = index_->Child(position_); child; child = index_->Child(position_)) {
    MoveDown(child);
  }
}

bool IndexCursor::Advance() {
  const IndexPosition next = index_->Step(position_);
  if (next) {
    if (next.node != position_.node) {
      MoveDown(next);
    } else {
      position_ = next;
    }
    DescendLeftmost();
    return true;
  }
  while (!path_.empty()) {
    const IndexPosition up = path_.back();
    path_.pop_back();
    if (!IsEndEntry(up.entry)) {
      position_ = up;
      return true;
    }
  }
  position_ = {};
  return false;
}

bool IndexCursor::Next() {
  if (!position_) {
    path_.clear();
    visited_.clear();
    position_ = index_->RootPosition();
    DescendLeftmost();
  } else if (!Advance()) {
    return false;
  }
  while (IsEndEntry(position_.entry)) {
    if (!Advance()) return false;
  }
  return true;
}

}  // namespace ntfs
