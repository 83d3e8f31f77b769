// restore_archive_maker DISK_IMAGE OUT_FOLDER ARCHIVE_NAME
//
// Writes the engine's archive of a whole disk image (its table and each partition through its
// file-system processor) into OUT_FOLDER, for the medium's restore boot. The backup runs as the
// restore tests' fixture runs it, so its checks report as a test's failures and end the program
// with status 1.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "wizards/tests/restore/restore_fixture.h"

namespace {

struct Request {
  std::string image;
  std::string folder;
  std::u16string name;
};

Request request;

TEST(RestoreArchiveMaker, WholeDisk) {
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(request.image, error);
  ASSERT_FALSE(error) << request.image << ": " << error.message();
  ASSERT_EQ(bytes % 512, 0u) << request.image << " is not a whole number of sectors";
  ASSERT_LE(bytes / 512, uintmax_t(UINT32_MAX)) << request.image << " is too large";
  // The image is copied over a disk made blank: its own table is the one read.
  restoretest::WriteDiskArchive(request.image, "", uint32_t(bytes / 512), request.folder,
                                request.name);
}

// Archive names are ASCII: each byte widens to one UTF-16 unit.
bool Widen(const std::string& text, std::u16string& wide) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
    wide.push_back(char16_t(c));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 4 || !Widen(argv[3], request.name) || request.name.empty()) {
    std::fprintf(stderr, "usage: restore_archive_maker DISK_IMAGE OUT_FOLDER ARCHIVE_NAME (ASCII)\n");
    return 2;
  }
  request.image = argv[1];
  request.folder = argv[2];
  return RUN_ALL_TESTS();
}
