#pragma once
// The engine over a writable test computer of sfdisk-made image disks with the processors
// registered, for the tests that commit operations onto the images and read them back with the
// real tools.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "disk/tests/engine_fixture.h"

namespace dtest {

class ApplyTest : public EngineTest {
 protected:
  void SetUp() override;

  // A disk as AddDisk makes it, the image first handed to prepare, then a refresh, so that the
  // disk belongs to the state a commit starts from.
  stddisk* Disk(const std::string& script, uint32_t sectors = 8192,
                const std::function<void(const std::string&)>& prepare = {});
  // A disk from a copy of the image (its holes kept), attached as Disk attaches its own: for
  // images made once and shared by the tests of a program.
  stddisk* CopyDisk(const std::string& image);
  // The image of the i-th disk AddDisk made.
  std::string Image(int i) const;
  // Selects the disk and its partition of the 0-based number, as a replay finds them again.
  static void Select(stddisk* disk, int i);
  // da_commit_journal on a worker thread, as the commit runs it.
  static void CommitOnWorker();
  // A file of its own holding the sectors of the i-th image, for tools that take no offset.
  std::string Region(int i, uint32_t start, uint32_t size);
  // The partition lines of sfdisk -d, from the first blank after the device name on.
  std::vector<std::string> Dump(int i) const;
  // The engine's start flags: without a local computer, no disk speed tests, and file systems
  // scanned without locking them, which leaves them unloaded (no labels, no free space).
  virtual int InitFlags() const;
  // Journals a FAT16 primary of `size` sectors (0: the largest) at `start`, as the screens'
  // create script does.
  static void JournalFat16Primary(stddisk* disk, uint32_t start, uint32_t size);

 private:
  std::string NextImageName() const;
  // Opens the image as the computer's next disk and makes it part of the state a commit starts
  // from.
  stddisk* Attach(const std::string& path);
};

}  // namespace dtest
