// A program linked with the catalogue start-up step finds the catalogue loaded even in the
// constructors of its own static objects. The build packs the catalogue into the archive beside
// this program; the working directory holds no loose copy.

#include <gtest/gtest.h>

#include <string>

#include "core/message_catalogue.h"
#include "files/resource_store.h"

namespace VELMORA_TEST_FILE {

namespace {

struct ReadsTheCatalogueEarly {
  ReadsTheCatalogueEarly() : first_text(CatalogText(0)) {}
  const char16_t* first_text;
};

ReadsTheCatalogueEarly early_reader;

TEST(CatalogueStartup, StaticObjectsSeeTheCatalogueFromTheProgramsArchive) {
  ASSERT_NE(early_reader.first_text, nullptr);
  EXPECT_EQ(std::u16string(early_reader.first_text), u"About");
  EXPECT_NE(OpenArchiveResource(u"sealbrksrv.msg"), nullptr);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
