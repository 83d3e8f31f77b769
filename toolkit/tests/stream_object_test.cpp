// Object references on streams, and the golden byte files that seed the object_stream fuzz
// target: each is checked three ways, the memory stream's bytes, od's view of a file that
// FXFileStream wrote, and od's view of the file kept in golden/object_stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "toolkit/io/file_stream.h"
#include "toolkit/io/string_dict.h"
#include "toolkit/tests/stream_test_support.h"
#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::Bytes;
using fxtest::Reader;

// od's bytes of a file, one space between, as hexText writes them.
std::string odBytes(const std::string& path) {
  const std::string command = "od -An -v -tx1 '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "<od failed>";
  std::string text;
  char chunk[256];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, got);
  if (pclose(pipe) != 0) return "<od failed>";
  std::string words;
  for (size_t i = 0; (i = text.find_first_not_of(" \n", i)) != std::string::npos;) {
    const size_t end = text.find_first_of(" \n", i);
    if (!words.empty()) words += ' ';
    words += text.substr(i, end - i);
    i = end;
  }
  return words;
}

std::string goldenPath(const std::string& name) {
  const char* source = std::getenv("VELMORA_SOURCE_DIR");
  return std::string(source ? source : ".") + "/toolkit/tests/golden/object_stream/" + name + ".bin";
}

// The string dictionary of the golden files: "A" and "BC" (marked) in slots 1 and 3 of four,
// and the removed "E", which had probed on from "A"'s slot 1 to slot 2.
void fillGoldenDict(FXStringDict& dict) {
  dict.insert(fxtest::text("a"), u"1");
  dict.insert(fxtest::text("e"), u"x");
  dict.insert(fxtest::text("Bc"), u"2", true);
  dict.remove(fxtest::text("E"));
}

constexpr char kGoldenDict[] =
    "04 00 00 00 02 00 00 00 ff ff ff ff 41 00 00 00 01 00 00 00 00 41 00 fe ff ff ff "
    "63 04 00 00 02 00 00 00 01 42 00 43 00";

class GoldenStreamTest : public testing::Test {
 protected:
  GoldenStreamTest() { fillGoldenDict(dict); }

  FXObject object;
  FXObject container;
  FXStringDict dict;
};

TEST_F(GoldenStreamTest, SavedBytesMatchTheGoldenFiles) {
  struct Case {
    const char* name;
    FXObject* container;
    std::function<void(FXStream&)> write;
    std::string bytes;
  };
  const Case cases[] = {
      {"object_twice", nullptr,
       [&](FXStream& s) {
         s.saveObject(&object);
         s.saveObject(&object);
       },
       "09 00 00 00 00 00 00 00 46 58 4f 62 6a 65 63 74 00 00 00 00 80"},
      {"null_object", nullptr, [](FXStream& s) { s.saveObject(nullptr); }, "00 00 00 00"},
      {"container", &container, [&](FXStream& s) { s.saveObject(&container); }, "00 00 00 80"},
      {"string_ab", nullptr, [](FXStream& s) { FXUnicodeString::save(s, fxtest::text("ab")); },
       "02 00 00 00 61 00 62 00"},
      {"string_dict", nullptr, [&](FXStream& s) { dict.save(s); }, kGoldenDict},
      {"dict_objects", nullptr,
       [&](FXStream& s) {
         s.saveObject(&dict);
         s.saveObject(&dict);
         s.saveObject(nullptr);
       },
       std::string("0d 00 00 00 00 00 00 00 46 58 53 74 72 69 6e 67 44 69 63 74 00 ") + kGoldenDict +
           " 00 00 00 80 00 00 00 00"},
  };
  vtest::TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(fxtest::hexText(fxtest::savedBytes(c.write, c.container)), c.bytes) << c.name;
    FXFileStream file(c.container);
    ASSERT_TRUE(file.open(fxtest::text((dir / c.name).c_str()), StreamWriting));
    c.write(file);
    ASSERT_TRUE(file.close()) << c.name;
    EXPECT_EQ(odBytes(dir / c.name), c.bytes) << c.name;
    EXPECT_EQ(odBytes(goldenPath(c.name)), c.bytes) << c.name;
  }
}

TEST_F(GoldenStreamTest, GoldenFilesLoadBack) {
  FXObject* first = nullptr;
  FXObject* second = nullptr;
  Reader twice(fxtest::fromHex("09 00 00 00 00 00 00 00 46 58 4f 62 6a 65 63 74 00 00 00 00 80"));
  twice.stream().loadObject(first);
  twice.stream().loadObject(second);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->getClassName(), "FXObject");
  EXPECT_EQ(second, first);
  delete first;

  Reader null(fxtest::fromHex("00 00 00 00"));
  FXObject* none = &object;
  null.stream().loadObject(none);
  EXPECT_EQ(none, nullptr);

  Reader toContainer(fxtest::fromHex("00 00 00 80"), false, &container);
  FXObject* found = nullptr;
  toContainer.stream().loadObject(found);
  EXPECT_EQ(found, &container);

  const Bytes written = fxtest::savedBytes([&](FXStream& s) {
    s.saveObject(&dict);
    s.saveObject(&dict);
  });
  Reader graph(written);
  FXObject* loaded = nullptr;
  FXObject* again = nullptr;
  graph.stream().loadObject(loaded);
  graph.stream().loadObject(again);
  std::unique_ptr<FXObject> owner(loaded);
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(loaded->isMemberOf(&FXStringDict::classSlot));
  EXPECT_EQ(again, loaded);
  EXPECT_EQ(fxtest::hexText(fxtest::savedBytes([&](FXStream& s) { loaded->save(s); })), kGoldenDict);
  EXPECT_EQ(graph.stream().status(), StreamGood);
}

TEST(ObjectStreamTest, BadReferencesSetTheStatus) {
  struct Case {
    const char* bytes;
    FXStreamStatus status;
  };
  const Case cases[] = {
      {"05 00 00 80", StreamBadFormat},                                      // not read yet
      {"01 01 00 00", StreamBadFormat},                                      // name of 257 bytes
      {"07 00 00 00 00 00 00 00 46 58 4e 6f 70 65 00", StreamNoSuchClass},   // "FXNope"
      {"05 00 00 00 00 00 00 00 46 58 49 64 00", StreamNoMemory},            // "FXId": no factory
      {"09 00 00 00 00 00 00 00 46 58", StreamShortRead},                    // name cut short
  };
  for (const Case& c : cases) {
    Reader reader(fxtest::fromHex(c.bytes));
    FXObject* object = nullptr;
    reader.stream().loadObject(object);
    EXPECT_EQ(object, nullptr) << c.bytes;
    EXPECT_EQ(reader.stream().status(), c.status) << c.bytes;
    // The first error stays: nothing more is read.
    reader.stream().loadObject(object);
    EXPECT_EQ(reader.stream().status(), c.status) << c.bytes;
  }
}

// An object whose class record is a test's own, registered under any name.
class NamedObject : public FXObject {
 public:
  explicit NamedObject(const FXClassSlot* slot) : slot(slot) {}
  const FXClassSlot* getClassInfo() const override { return slot; }

 private:
  const FXClassSlot* slot;
};

// Class names are at most 256 bytes with their NUL; a longer one writes nothing at all.
TEST(ObjectStreamTest, ClassNamesLongerThan256BytesAreBadFormat) {
  for (const size_t letters : {255u, 256u}) {
    const std::string name = std::string(letters - 3, 'L') + "Obj";
    FXClassSlot slot;
    FXClassRegistration registration(&slot, name.c_str(), int32_t(letters + 1), nullptr,
                                     &FXObject::classSlot, nullptr, 0);
    NamedObject object(&slot);
    FXStreamStatus status = StreamGood;
    const Bytes bytes = fxtest::savedBytes([&](FXStream& s) { s.saveObject(&object); }, nullptr,
                                           &status);
    if (letters == 255) {
      EXPECT_EQ(status, StreamGood);
      ASSERT_EQ(bytes.size(), 4u + 4 + 256);
      EXPECT_EQ(fxtest::hexText(Bytes(bytes.begin(), bytes.begin() + 8)), "00 01 00 00 00 00 00 00");
      EXPECT_EQ(bytes.back(), 0);
    } else {
      EXPECT_EQ(status, StreamBadFormat);
      EXPECT_TRUE(bytes.empty());
    }
  }
}

// Enough objects to grow the table several times each way: the writer's hash table at 80 %, the
// reader's array when full. The second pass must find every object by its number.
TEST(ObjectStreamTest, ManyObjectsKeepTheirNumbers) {
  FXObject container;
  std::vector<FXObject> objects(300);
  const Bytes bytes = fxtest::savedBytes(
      [&](FXStream& s) {
        for (int pass = 0; pass < 2; ++pass) {
          for (const FXObject& object : objects) s.saveObject(&object);
        }
      },
      &container);
  // Numbers count from 1 after the container: the last back reference names 300.
  EXPECT_EQ(fxtest::hexText(Bytes(bytes.end() - 4, bytes.end())), "2c 01 00 80");

  Reader reader(bytes, false, &container);
  std::vector<std::unique_ptr<FXObject>> loaded;
  for (size_t i = 0; i < objects.size(); ++i) {
    FXObject* object = nullptr;
    reader.stream().loadObject(object);
    ASSERT_NE(object, nullptr);
    loaded.emplace_back(object);
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    FXObject* object = nullptr;
    reader.stream().loadObject(object);
    EXPECT_EQ(object, loaded[i].get()) << i;
  }
  EXPECT_EQ(reader.stream().status(), StreamGood);
  EXPECT_EQ(reader.stream().bytesLeft(), 0u);

  // Reopened after a large session, the table starts from the size hint and still works.
  FXMemoryStream again(&container);
  ASSERT_TRUE(again.openUnsized(StreamWriting));
  again.saveObject(&objects[0]);
  again.saveObject(&objects[0]);
  EXPECT_TRUE(again.close());
  ASSERT_TRUE(again.openUnsized(StreamWriting));
  again.saveObject(&container);
  EXPECT_EQ(again.position(), 4u);
  EXPECT_TRUE(again.close());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
