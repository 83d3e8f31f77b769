#include "toolkit/core/memory.h"

#include <cstring>

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

namespace {

TEST(MemoryTest, ResizeKeepsContentsAndSizeZeroFrees) {
  char* block = nullptr;
  ASSERT_EQ(fxcalloc(&block, 4), 1);
  EXPECT_EQ(std::memcmp(block, "\0\0\0\0", 4), 0);
  std::memcpy(block, "abcd", 4);
  ASSERT_EQ(fxresize(&block, 4096), 1);
  EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
  EXPECT_EQ(fxresize(&block, 0), 1);
  EXPECT_EQ(block, nullptr);
}

TEST(MemoryTest, ResizeOfNoBlockAllocates) {
  int* block = nullptr;
  ASSERT_EQ(fxresize(&block, sizeof(int)), 1);
  ASSERT_NE(block, nullptr);
  fxfree(&block);
}

TEST(MemoryTest, FailedAllocationsReportZero) {
  // More than any allocator grants: the old block must survive a failed resize.
  const size_t impossible = size_t{1} << 62;
  char* block = nullptr;
  EXPECT_EQ(fxmalloc(&block, impossible), 0);
  EXPECT_EQ(block, nullptr);
  ASSERT_EQ(fxmalloc(&block, 8), 1);
  char* kept = block;
  EXPECT_EQ(fxresize(&block, impossible), 0);
  EXPECT_EQ(block, kept);
  fxfree(&block);
}

TEST(MemoryTest, MemdupCopiesOrStoresNone) {
  char* copy = reinterpret_cast<char*>(1);
  EXPECT_EQ(fxmemdup(&copy, 4, nullptr), 0);
  EXPECT_EQ(copy, nullptr);
  ASSERT_EQ(fxmemdup(&copy, 3, "xyz"), 1);
  EXPECT_EQ(std::memcmp(copy, "xyz", 3), 0);
  fxfree(&copy);
  EXPECT_EQ(copy, nullptr);
  fxfree(&copy);  // a second free only clears the pointer
  EXPECT_EQ(copy, nullptr);
}

TEST(MemoryTest, Strdup16CopiesTheTerminator) {
  const char16_t text[] = u"\u0141\u00e9a";
  char16_t* copy = fxstrdup16(text);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, text, sizeof(text)), 0);
  fxfree(&copy);
  char16_t* empty = fxstrdup16(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], 0);
  fxfree(&empty);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
