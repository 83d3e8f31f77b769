#pragma once
// Shared pieces of the CD image builder's tests: sources and outputs in memory, whole-disc images
// made of sessions, and the trees that the builder and the real readers (isoinfo, xorriso) show.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "imaging/cdimage/cd_image_builder.h"
#include "testing/mem_file.h"
#include "testing/temp_dir.h"

namespace cdtest {

using Bytes = std::vector<uint8_t>;

// Seeded, repeatable content.
Bytes SeededBytes(size_t size, uint32_t seed);
std::unique_ptr<vtest::MemFile> Source(const Bytes& bytes);
std::unique_ptr<vtest::MemFile> Source(const std::string& text);

// Paths (UTF-8, from the root, like "/sub/b.bin") to "d" for a directory or the size in bytes.
using Tree = std::map<std::string, std::string>;

Tree TreeOf(const backupmedia::CDImageDir& root);
// From "isoinfo -l" output, with extra arguments such as -J and -T.
Tree IsoinfoTree(const std::string& image, const std::vector<std::string>& options);
// From "xorriso -find"; loadSector, when not 0, loads the session whose descriptors start there.
Tree XorrisoTree(const std::string& image, uint32_t loadSector = 0);
// A file's bytes as "isoinfo -J -x" extracts them from the session at sector.
std::string IsoinfoExtract(const std::string& image, const std::string& path, uint32_t sector = 0);

// A whole disc: each session's bytes at its start sector.
class Disc {
 public:
  void Place(uint32_t start, const Bytes& session);
  const Bytes& bytes() const { return bytes_; }
  // A reader of the disc standing at the session that starts at sector start.
  std::unique_ptr<vtest::MemFile> ReaderAt(uint32_t start) const;
  // Saves the disc as a file of dir; returns its path.
  std::string Save(const vtest::TempDir& dir, const std::string& name) const;

 private:
  Bytes bytes_;
};

// Writes the builder's session into a new output; the builder's error is expected to be 0.
Bytes WriteSession(backupmedia::CDImageBuilder& builder, uint32_t start, uint32_t capacity);

// A little-endian 32-bit field of a sector of bytes.
uint32_t Le32At(const Bytes& bytes, uint32_t sector, uint32_t offset);
uint32_t Be32At(const Bytes& bytes, uint32_t sector, uint32_t offset);

// The tree of a small nested fixture and its sources, added under the builder's root.
struct NestedFixture {
  std::map<std::string, Bytes> files;  // path → content
  void AddTo(backupmedia::CDImageBuilder& builder) const;
  // Writes the files under dir/name for a real image maker; returns that directory.
  std::string SaveUnder(const vtest::TempDir& dir, const std::string& name) const;
};
NestedFixture SmallNestedFixture();

}  // namespace cdtest
