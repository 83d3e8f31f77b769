#pragma once
// Archives made by the zip tool for the ZIP reader and resource store tests, and the record
// offsets needed to damage them by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace ziptest {

using Bytes = std::vector<uint8_t>;

struct Member {
  std::string name;  // may hold folders
  std::string bytes;
};

// Archives the members with the zip tool and the given options, in a fresh folder below work;
// piped output makes the tool write data descriptors.
inline Bytes MakeArchive(const std::string& work, const std::vector<Member>& members,
                         const std::vector<std::string>& options, bool piped = false) {
  const std::string source = work + "/zip-src";
  const std::string out = work + "/zip-out.zip";
  vtest::RunChecker({"rm", "-rf", source, out});
  for (const Member& member : members) {
    const size_t slash = member.name.rfind('/');
    vtest::RunChecker({"mkdir", "-p", source + "/" + member.name.substr(0, slash + 1)});
    vtest::WriteFileBytes(source + "/" + member.name, member.bytes);
  }
  std::vector<std::string> argv = {
      "sh", "-c",
      piped ? R"(cd "$0" && out=$1 && shift && zip -q -X - "$@" | cat > "$out")"
            : R"(cd "$0" && out=$1 && shift && zip -q -X "$out" "$@")",
      source, out};
  argv.insert(argv.end(), options.begin(), options.end());
  for (const Member& member : members) argv.push_back(member.name);
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::string bytes = vtest::ReadFileBytes(out);
  return Bytes(bytes.begin(), bytes.end());
}

// Offsets of the records of an archive without a comment.
struct Layout {
  explicit Layout(const Bytes& bytes)
      : end(bytes.size() - 22),
        directory(Processor::LoadLe<uint32_t>(&bytes[end + 16])),
        data(30 + Processor::LoadLe<uint16_t>(&bytes[26]) +
             Processor::LoadLe<uint16_t>(&bytes[28])) {}
  size_t end;
  size_t directory;  // the first central entry
  size_t data;       // the first member's data
  size_t local = 0;  // the first member's local header
};

}  // namespace ziptest
