#pragma once
// A temporary directory under the build tree's test-tmp (or $VELMORA_TEST_TMPDIR), removed with
// everything in it when the object goes.

#include <cstdint>
#include <string>
#include <vector>

namespace vtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path()/name
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes bytes to a new file, replacing what was there; fails the current test on error.
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
// The same for byte vectors, in one call each: the test programs are unoptimised, and a copy
// through iterators byte by byte took seconds a disk image there.
void WriteFileVector(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFileVector(const std::string& path);

}  // namespace vtest
