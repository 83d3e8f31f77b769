// The ZIP reader over archives made by the zip tool: stored, deflated, streamed with data
// descriptors, appended to other data, with long comments, and damaged by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "files/tests/zip_fixture.h"
#include "files/zip_file.h"
#include "files/zip_iterator.h"
#include "testing/checker.h"
#include "testing/mem_file.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using Processor::LoadLe;
using Processor::StoreLe;
using ziptest::Bytes;
using ziptest::Layout;
using ziptest::Member;

// Printable noise: deflates to well over one 32 KiB input buffer.
std::string Noise(size_t size, uint32_t seed) {
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    text.push_back(char('!' + (seed >> 16) % 90));
  }
  return text;
}

const std::vector<Member> kMembers = {
    {"coll/root.res", Noise(100000, 7)},
    {"a.txt", "hello, resources\n"},
};

Bytes MakeArchive(const vtest::TempDir& dir, const std::vector<std::string>& options,
                  bool piped = false) {
  return ziptest::MakeArchive(dir.path(), kMembers, options, piped);
}

std::string ReadAll(i_file& file, uint32_t piece) {
  std::string out;
  std::vector<char> buffer(piece);
  for (uint32_t done = 1; done > 0 && file.last_error == fe_none;) {
    file.read(buffer.data(), piece, done);
    out.append(buffer.data(), done);
  }
  return out;
}

class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  }
  vtest::TempDir dir_;
};

TEST_F(ZipTest, ReadsMembersOfToolMadeArchives) {
  struct Case {
    const char* label;
    std::vector<std::string> options;
    bool piped;
  };
  const Case cases[] = {
      {"stored", {"-0"}, false},
      {"deflated", {"-6"}, false},
      {"streamed with data descriptors", {"-6"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    vtest::MemFile archive(MakeArchive(dir_, c.options, c.piped));
    zip_file zip(archive);
    ASSERT_EQ(zip.last_error, fe_none);
    EXPECT_EQ(zip.archive_offset(), 0u);

    auto at = zip.iterate();
    ASSERT_NE(at, nullptr);
    for (const Member& member : kMembers) {
      ASSERT_EQ(at->last_error, fe_none);
      EXPECT_EQ(std::u16string(at->get_name()),
                std::u16string(member.name.begin(), member.name.end()));
      EXPECT_EQ(at->get_size(), member.bytes.size());
      EXPECT_EQ(at->get_type(), 0);
      auto in_pieces = zip.open_file_at(*at, false);
      ASSERT_NE(in_pieces, nullptr);
      EXPECT_EQ(in_pieces->get_size(), member.bytes.size());
      EXPECT_EQ(ReadAll(*in_pieces, 7), member.bytes);
      EXPECT_EQ(in_pieces->last_error, fe_none) << "the CRC-32 of the pieces must match";
      at->next();
    }
    EXPECT_EQ(at->last_error, fe_end_of_data);

    auto whole = zip.open_file(u"coll/root.res", false);
    ASSERT_NE(whole, nullptr);
    std::string bytes(kMembers[0].bytes.size() + 10, '\0');
    uint32_t done = 0;
    whole->read(bytes.data(), uint32_t(bytes.size()), done);
    EXPECT_EQ(bytes.substr(0, done), kMembers[0].bytes);
    whole->read(bytes.data(), 1, done);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(whole->last_error, fe_none);
  }
}

TEST_F(ZipTest, FindsNamesRegardlessOfCaseAndSlashKind) {
  vtest::MemFile archive(MakeArchive(dir_, {"-6"}));
  zip_file zip(archive);
  const struct {
    const char16_t* name;
    bool found;
  } cases[] = {
      {u"coll/root.res", true}, {u"COLL\\ROOT.RES", true},
      {u"Coll/Root.res", true}, {u"A.TXT", true},
      {u"coll/root.re", false}, {u"coll/root.res2", false},
      {u"coll", false},         {u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    zip.last_error = fe_none;
    auto member = zip.open_file(c.name, false);
    EXPECT_EQ(member != nullptr, c.found);
    EXPECT_EQ(zip.last_error, c.found ? fe_none : fe_end_of_data);
  }
}

// The end record is searched in the last 65535 bytes, so its comment may be 65513 bytes long.
TEST_F(ZipTest, FindsTheEndRecordBehindACommentOfAtMost65513Bytes) {
  const Bytes plain = MakeArchive(dir_, {"-0"});
  for (uint16_t comment : {uint16_t(0), uint16_t(1000), uint16_t(65513), uint16_t(65514)}) {
    SCOPED_TRACE(comment);
    Bytes bytes = plain;
    StoreLe<uint16_t>(&bytes[Layout(plain).end + 20], comment);
    bytes.insert(bytes.end(), comment, 'c');
    vtest::MemFile archive(std::move(bytes));
    zip_file zip(archive);
    EXPECT_EQ(zip.last_error, comment <= 65513 ? fe_none : fe_corrupted);
    EXPECT_EQ(zip.open_file(u"a.txt", false) != nullptr, comment <= 65513);
  }
}

TEST_F(ZipTest, ReadsAnArchiveAppendedToAProgram) {
  const std::string program = Noise(70000, 3);
  Bytes bytes(program.begin(), program.end());
  const Bytes archive_bytes = MakeArchive(dir_, {"-6"});
  bytes.insert(bytes.end(), archive_bytes.begin(), archive_bytes.end());
  vtest::MemFile archive(std::move(bytes));
  zip_file zip(archive);
  ASSERT_EQ(zip.last_error, fe_none);
  EXPECT_EQ(zip.archive_offset(), 70000u);
  for (const Member& member : kMembers) {
    auto file =
        zip.open_file(std::u16string(member.name.begin(), member.name.end()).c_str(), false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(*file, 4096), member.bytes);
    EXPECT_EQ(file->last_error, fe_none);
  }
}

// Every kind of damage ends in error 13 at the step that meets it, and never in a read outside
// the archive's records.
TEST_F(ZipTest, DamagedArchivesGiveError13) {
  using Patch = std::function<void(Bytes&, const Layout&)>;
  const struct {
    const char* label;
    const char* option;
    Patch patch;
  } cases[] = {
      {"stored data byte flipped", "-0",
       [](Bytes& b, const Layout& at) { b[at.data + 500] ^= 0x01; }},
      {"deflated data garbled", "-6",
       [](Bytes& b, const Layout& at) {
         for (size_t i = at.data + 200; i < at.data + 260; ++i) b[i] = 0xFF;
       }},
      {"CRC-32 of both headers changed", "-0",
       [](Bytes& b, const Layout& at) {
         b[at.local + 14] ^= 0x80;
         b[at.directory + 16] ^= 0x80;
       }},
      {"local header disagrees on the size", "-0",
       [](Bytes& b, const Layout& at) { b[at.local + 22] ^= 0x01; }},
      {"local header signature broken", "-0", [](Bytes& b, const Layout& at) { b[at.local] = 0; }},
      {"member longer than its data", "-0",
       [](Bytes& b, const Layout& at) {
         for (size_t header : {at.local + 18, at.local + 22, at.directory + 20, at.directory + 24})
           StoreLe<uint32_t>(&b[header], LoadLe<uint32_t>(&b[header]) + 100000);
       }},
      {"name runs past the directory", "-0",
       [](Bytes& b, const Layout& at) { StoreLe<uint16_t>(&b[at.directory + 28], 0xFFFF); }},
      {"comment runs past the directory", "-0",
       [](Bytes& b, const Layout& at) { StoreLe<uint16_t>(&b[at.directory + 32], 0x8000); }},
      {"more entries than the directory holds", "-0",
       [](Bytes& b, const Layout& at) {
         StoreLe<uint16_t>(&b[at.end + 8], 3);
         StoreLe<uint16_t>(&b[at.end + 10], 3);
       }},
      {"entry counts disagree", "-0",
       [](Bytes& b, const Layout& at) { StoreLe<uint16_t>(&b[at.end + 10], 1); }},
      {"directory offset past the end record", "-0",
       [](Bytes& b, const Layout& at) { StoreLe<uint32_t>(&b[at.end + 16], uint32_t(b.size())); }},
      {"second disk", "-0", [](Bytes& b, const Layout& at) { b[at.end + 4] = 1; }},
      {"no end record", "-0", [](Bytes& b, const Layout& at) { b[at.end + 3] = 0; }},
      {"too short for an end record", "-0", [](Bytes& b, const Layout&) { b.resize(23); }},
  };
  const Bytes stored = MakeArchive(dir_, {"-0"});
  const Bytes deflated = MakeArchive(dir_, {"-6"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes bytes = std::string(c.option) == "-0" ? stored : deflated;
    c.patch(bytes, Layout(bytes));
    vtest::MemFile archive(std::move(bytes));
    zip_file zip(archive);
    int32_t error = zip.last_error;
    if (error == fe_none) {
      auto file = zip.open_file(u"coll/root.res", false);
      error = file ? file->last_error : zip.last_error;
      if (file && error == fe_none) {
        ReadAll(*file, 4096);
        error = file->last_error;
      }
    }
    EXPECT_EQ(error, fe_corrupted);
  }
}

// A member whose data cannot give the size its headers claim is refused when it is opened, before
// anyone sizes a buffer by it.
TEST_F(ZipTest, AMemberClaimingMoreThanItsDataCanGiveIsRefusedAtOpen) {
  for (const char* option : {"-0", "-6"}) {
    SCOPED_TRACE(option);
    Bytes bytes = MakeArchive(dir_, {option});
    const Layout at(bytes);
    for (size_t header : {at.local + 22, at.directory + 24})
      StoreLe<uint32_t>(&bytes[header], 700u << 20);
    vtest::MemFile archive(std::move(bytes));
    zip_file zip(archive);
    auto file = zip.open_file(u"coll/root.res", false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->last_error, fe_corrupted);
  }
}

// Every single-byte change and every cut of a small archive, stored and deflated, with and
// without data descriptors: a member either reads back whole and unchanged or ends in an error,
// never in other bytes; under ASan this also proves that no damage leads to a read outside the
// archive's records.
TEST_F(ZipTest, NoSingleByteDamageOrCutPassesForTheMember) {
  const std::vector<Member> members = {{"d/packed.txt", std::string(600, 'p') + "end"},
                                       {"plain.txt", "short\n"}};
  const auto read_back = [&](Bytes bytes, const std::string& where) {
    vtest::MemFile archive(std::move(bytes));
    zip_file zip(archive);
    for (const Member& member : members) {
      const std::u16string name(member.name.begin(), member.name.end());
      auto file = zip.open_file(name.c_str(), false);
      if (!file) continue;
      const std::string got = ReadAll(*file, 97);
      if (file->last_error == fe_none) {
        EXPECT_EQ(got, member.bytes) << where;
      }
    }
  };
  for (bool piped : {false, true}) {
    for (const char* option : {"-0", "-6"}) {
      SCOPED_TRACE(std::string(option) + (piped ? " piped" : ""));
      const Bytes original = ziptest::MakeArchive(dir_.path(), members, {option}, piped);
      for (size_t at = 0; at < original.size(); ++at) {
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(original[at] ^ 0x21)}) {
          Bytes damaged = original;
          damaged[at] = value;
          read_back(std::move(damaged),
                    "byte " + std::to_string(at) + " = " + std::to_string(value));
        }
        read_back(Bytes(original.begin(), original.begin() + ptrdiff_t(at)),
                  "cut at " + std::to_string(at));
      }
    }
  }
}

TEST_F(ZipTest, ALookupInADirectoryThatFailedGives13) {
  vtest::MemFile archive(Bytes(5000, 0x41));
  zip_file zip(archive);
  EXPECT_EQ(zip.last_error, fe_corrupted);
  zip.last_error = fe_none;
  EXPECT_EQ(zip.iterate(), nullptr);
  EXPECT_EQ(zip.last_error, fe_corrupted);
  zip.last_error = fe_none;
  EXPECT_EQ(zip.open_file(u"a.txt", false), nullptr);
  EXPECT_EQ(zip.last_error, fe_corrupted);
}

TEST_F(ZipTest, Bzip2MemberIsRefusedWith14) {
  vtest::MemFile archive(MakeArchive(dir_, {"-Z", "bzip2"}));
  zip_file zip(archive);
  ASSERT_EQ(zip.last_error, fe_none);
  auto file = zip.open_file(u"coll/root.res", false);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->last_error, fe_not_supported);
  EXPECT_EQ(file->get_size(), kMembers[0].bytes.size());
  char byte = 0;
  uint32_t done = 1;
  file->read(&byte, 1, done);
  EXPECT_EQ(done, 0u);
}

// A failing archive stream gives error 1 to the object that met it; the shared stream itself is
// left usable for the other members.
TEST_F(ZipTest, ArchiveReadErrorsGive1) {
  const Bytes bytes = MakeArchive(dir_, {"-0"});
  {
    vtest::MemFile archive(bytes);
    archive.faults().read_fails_at = bytes.size() - 10;
    zip_file zip(archive);
    EXPECT_EQ(zip.last_error, fe_read);
  }
  for (const char* option : {"-0", "-6"}) {
    SCOPED_TRACE(option);
    const Bytes archive_bytes = MakeArchive(dir_, {option});
    vtest::MemFile archive(archive_bytes);
    archive.faults().read_fails_at = Layout(archive_bytes).data + 40000;  // in the first member
    zip_file zip(archive);
    ASSERT_EQ(zip.last_error, fe_none);
    auto broken = zip.open_file(u"coll/root.res", false);
    ASSERT_NE(broken, nullptr);
    ReadAll(*broken, 4096);
    EXPECT_EQ(broken->last_error, fe_read);
    auto other = zip.open_file(u"a.txt", false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(ReadAll(*other, 64), kMembers[1].bytes);
    EXPECT_EQ(other->last_error, fe_none);
  }
}

TEST_F(ZipTest, DirectoryOperationsOfAnArchive) {
  vtest::MemFile archive(MakeArchive(dir_, {"-6"}));
  zip_file zip(archive);
  std::unique_ptr<i_dir> copy = zip.open_dir(u".");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(zip.compare_dir(zip), 0);
  EXPECT_EQ(zip.compare_dir(*copy), 2);
  auto from_copy = copy->open_file(u"a.txt", false);
  ASSERT_NE(from_copy, nullptr);
  EXPECT_EQ(ReadAll(*from_copy, 64), kMembers[1].bytes);

  const char16_t* path = u"coll/root.res";
  const char16_t* rest = path;
  EXPECT_NE(zip.open_path(&rest), nullptr);
  EXPECT_EQ(rest, path);

  const std::function<bool()> unsupported[] = {
      [&] { return zip.open_dir(u"coll") == nullptr; },
      [&] { return zip.open_dir(u"./") == nullptr; },
      [&] { return zip.open_file_by_id(the_identifier(u"a.txt", nullptr, 0), false) == nullptr; },
      [&] { return zip.iterate_at_id(the_identifier(u"a.txt", nullptr, 0)) == nullptr; },
      [&] { return zip.self_iterator() == nullptr; },
  };
  for (const auto& call : unsupported) {
    zip.last_error = fe_none;
    EXPECT_TRUE(call());
    EXPECT_EQ(zip.last_error, fe_not_supported);
  }

  auto member = zip.open_file(u"a.txt", false);
  ASSERT_NE(member, nullptr);
  member->rewind();
  EXPECT_EQ(member->last_error, fe_not_supported);

  auto at = zip.iterate();
  ASSERT_NE(at, nullptr);
  at->last_error = fe_cannot_open;
  EXPECT_EQ(zip.open_file_at(*at, false), nullptr);
  EXPECT_EQ(zip.last_error, fe_cannot_open);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
