#pragma once
// The directory tree's ground: the file browser tests' folder tree (files, folders, hidden
// entries, a link to a folder, a dangling link) with a few more folders, a window to hold the
// list, and turns of the loop until the list's worker and chores have settled.

#include <functional>
#include <string>
#include <vector>

#include "app/browsing/dir_tree_list.h"
#include "app/tests/files/files_fixture.h"
#include "toolkit/windows/composite.h"

namespace dirtreetest {

// Records the messages the list passes to its target.
class TargetRecorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  struct Seen {
    uint32_t selector;
    void* data;
  };
  std::vector<Seen> seen;
};

class DirTreeTest : public filestest::FilesTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A list on a browser over the tree, its root expanded and every node dressed.
  FXVDirTreeList* makeList(uint32_t options);
  // Turns the loop until done answers true; false after the watchdog.
  bool runUntil(const std::function<bool()>& done);
  // Until no task, chore or decoration of the list is left.
  bool settle();
  // The texts of a node's children (the root node's for null).
  std::vector<std::u16string> childTexts(FXVTreeItem* node = nullptr) const;
  FXVTreeItem* child(const std::u16string& text, FXVTreeItem* node = nullptr) const;
  // Sets the folder's modification time, so the watcher sees a change within one second.
  void touch(const std::string& name, int seconds);

  FXComposite* shell = nullptr;
  FXVFileBrowser* browser = nullptr;
  FXVDirTreeList* list = nullptr;
  std::unique_ptr<posix_dir> treeDir;
};

}  // namespace dirtreetest
