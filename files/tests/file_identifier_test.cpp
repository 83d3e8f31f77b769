#include "files/file_identifier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace VELMORA_TEST_FILE {

namespace {

std::u16string Name(const the_identifier& id) { return id.name(); }

TEST(TheIdentifier, EmptyNameWithoutKeySharesTheStaticRecord) {
  the_identifier from_empty(u"", nullptr, 0);
  the_identifier from_null(nullptr, nullptr, 0);
  for (const the_identifier* id : {&from_empty, &from_null}) {
    EXPECT_TRUE(id->is_shared_empty());
    EXPECT_EQ(Name(*id), u"");
    EXPECT_EQ(id->key(), nullptr);
  }
  // Dropping every holder never frees the shared record.
  { the_identifier passing(u"", nullptr, 0); }
  EXPECT_EQ(Name(the_identifier(u"", nullptr, 0)), u"");
}

TEST(TheIdentifier, KeepsNameAndKeyAndSharesThemWithClones) {
  const char key[] = "README  TXT";
  std::unique_ptr<file_identifier> clone;
  {
    the_identifier id(u"readme.txt", key, 11);
    EXPECT_FALSE(id.is_shared_empty());
    clone = id.clone();
  }
  auto& copy = dynamic_cast<the_identifier&>(*clone);
  EXPECT_EQ(Name(copy), u"readme.txt");
  ASSERT_EQ(copy.key_length(), 11u);
  EXPECT_EQ(std::memcmp(copy.key(), key, 11), 0);
}

TEST(TheIdentifier, EmptyNameWithKeyIsItsOwnRecord) {
  const uint8_t key[] = {1, 2, 3};
  the_identifier id(u"", key, 3);
  EXPECT_FALSE(id.is_shared_empty());
  EXPECT_EQ(Name(id), u"");
  EXPECT_EQ(id.key()[2], 3);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
