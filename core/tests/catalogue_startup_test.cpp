// A program linked with the catalogue start-up step finds the catalogue loaded even in the
// constructors of its own static objects. The build copies the catalogue beside this program.

#include <gtest/gtest.h>

#include <string>

#include "core/message_catalogue.h"

namespace {

struct ReadsTheCatalogueEarly {
  ReadsTheCatalogueEarly() : first_text(CatalogText(0)) {}
  const char16_t* first_text;
};

ReadsTheCatalogueEarly early_reader;

TEST(CatalogueStartup, StaticObjectsSeeTheLoadedCatalogue) {
  ASSERT_NE(early_reader.first_text, nullptr);
  EXPECT_EQ(std::u16string(early_reader.first_text), u"About");
}

}  // namespace
