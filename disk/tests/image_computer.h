#pragma once
// A computer of sfdisk-made image disks for the engine's query, identifier and loader-record
// tests, registered after da_init without a local computer (0x200): the local computer made
// under a fixture root (only it has identifier texts) or a computer of its own. Disk signatures
// come from sfdisk's label-id. The engine is shut down at the end.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disk/tests/system_fixture.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

class da_computer;
class holder;
class stddisk;

namespace dtest {

class ImageComputer {
 public:
  enum Kind { kLocal, kOther };
  explicit ImageComputer(Kind kind);
  ~ImageComputer();
  ImageComputer(const ImageComputer&) = delete;
  ImageComputer& operator=(const ImageComputer&) = delete;

  // A disk partitioned by the sfdisk script with the label-id signature (0: none), taking the
  // BIOS number when bios is not negative; its tree and signature are read by Refresh.
  vtest::FileDisk* AddDisk(const std::string& script, uint32_t signature, int bios = -1,
                           uint32_t sectors = 8192);
  // Reads the signatures and recomputes the computer.
  void Refresh();
  da_computer* computer() const { return computer_; }
  const std::string& image(size_t i) const { return images_[i]; }

 private:
  std::optional<SystemFixture> system_;
  vtest::TempDir dir_;
  da_computer* computer_ = nullptr;
  std::vector<std::string> images_;
};

// The i-th partition (0-based) of the disk's partition list.
holder* NthPartition(stddisk& disk, int i);
// Gives the partition a file-system record of the kind with the volume identifier's bytes.
void SetFileSystem(holder* partition, uint32_t fs_type, const std::vector<uint8_t>& volume_id);
// An identifier text as 8-bit text, "(none)" for no text; frees it.
std::string Take(uint32_t* identifier_text);
// Puts the engine state the query tests touch back to its start values.
void ResetEngineState();

}  // namespace dtest
