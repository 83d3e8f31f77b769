#include "imaging/cdimage/tests/cd_image_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "core/byte_order.h"
#include "testing/checker.h"

namespace cdtest {

using backupmedia::CDImageDir;
using backupmedia::kCDSectorSize;

namespace {

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) {
    if (unit < 0x80) {
      out += char(unit);
    } else if (unit < 0x800) {
      out += char(0xC0 | (unit >> 6));
      out += char(0x80 | (unit & 0x3F));
    } else {
      out += char(0xE0 | (unit >> 12));
      out += char(0x80 | ((unit >> 6) & 0x3F));
      out += char(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

void CollectTree(const CDImageDir& directory, const std::string& path, Tree& tree) {
  for (const auto& child : directory.children) {
    const std::string childPath = path + "/" + Utf8(child->name);
    if (child->get_kind() == backupmedia::kCDDirectory) {
      tree[childPath] = "d";
      CollectTree(static_cast<const CDImageDir&>(*child), childPath, tree);
    } else {
      tree[childPath] = std::to_string(child->size);
    }
  }
}

vtest::CheckerResult Run(const std::vector<std::string>& argv) {
  vtest::CheckerResult result = vtest::RunChecker(argv);
  EXPECT_EQ(result.exit_code, 0) << argv[0] << ": " << result.err;
  return result;
}

}  // namespace

Bytes SeededBytes(size_t size, uint32_t seed) {
  std::mt19937 generator(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = uint8_t(generator());
  return bytes;
}

std::unique_ptr<vtest::MemFile> Source(const Bytes& bytes) {
  return std::make_unique<vtest::MemFile>(bytes);
}

std::unique_ptr<vtest::MemFile> Source(const std::string& text) {
  return Source(Bytes(text.begin(), text.end()));
}

Tree TreeOf(const CDImageDir& root) {
  Tree tree;
  CollectTree(root, "", tree);
  return tree;
}

Tree IsoinfoTree(const std::string& image, const std::vector<std::string>& options) {
  std::vector<std::string> argv{"isoinfo", "-i", image, "-l"};
  argv.insert(argv.end(), options.begin(), options.end());
  const auto result = Run(argv);
  const std::string heading = "Directory listing of ";
  Tree tree;
  std::istringstream lines(result.out);
  std::string line, directory;
  while (std::getline(lines, line)) {
    if (line.rfind(heading, 0) == 0 && line.size() > heading.size()) {
      directory = line.substr(heading.size(), line.size() - heading.size() - 1);  // less the '/'
      continue;
    }
    // "----------   0    0    0      6 Dec 15 2026 [     34 00]  name "
    const size_t close = line.find("]  ");
    if (line.empty() || (line[0] != 'd' && line[0] != '-') || close == std::string::npos) continue;
    std::string name = line.substr(close + 3);
    if (!name.empty() && name.back() == ' ') name.pop_back();
    if (name == "." || name == "..") continue;
    std::istringstream fields(line);
    std::string mode, links, user, group, size;
    fields >> mode >> links >> user >> group >> size;
    tree[directory + "/" + name] = line[0] == 'd' ? "d" : size;
  }
  return tree;
}

Tree XorrisoTree(const std::string& image, uint32_t loadSector) {
  std::vector<std::string> argv{"xorriso", "-abort_on", "FAILURE"};
  if (loadSector) argv.insert(argv.end(), {"-load", "sbsector", std::to_string(loadSector)});
  argv.insert(argv.end(), {"-indev", "stdio:" + image, "-find", "/", "-exec", "lsdl", "--"});
  const auto result = Run(argv);
  Tree tree;
  std::istringstream lines(result.out);
  std::string line;
  while (std::getline(lines, line)) {
    // "-rw-r--r--    1 0        0            6 Dec 15 01:27 '/a.txt'"
    const size_t quote = line.find(" '/");
    if (line.empty() || (line[0] != 'd' && line[0] != '-') || quote == std::string::npos ||
        line.back() != '\'')
      continue;
    const std::string path = line.substr(quote + 2, line.size() - quote - 3);
    if (path == "/") continue;
    std::istringstream fields(line);
    std::string mode, links, user, group, size;
    fields >> mode >> links >> user >> group >> size;
    tree[path] = line[0] == 'd' ? "d" : size;
  }
  return tree;
}

std::string IsoinfoExtract(const std::string& image, const std::string& path, uint32_t sector) {
  std::vector<std::string> argv{"isoinfo", "-i", image, "-J", "-x", path};
  if (sector) argv.insert(argv.end(), {"-T", std::to_string(sector)});
  return Run(argv).out;
}

void Disc::Place(uint32_t start, const Bytes& session) {
  const size_t at = size_t(start) * kCDSectorSize;
  if (bytes_.size() < at + session.size()) bytes_.resize(at + session.size());
  std::copy(session.begin(), session.end(), bytes_.begin() + at);
}

std::unique_ptr<vtest::MemFile> Disc::ReaderAt(uint32_t start) const {
  auto reader = std::make_unique<vtest::MemFile>(bytes_);
  reader->seek(uint64_t(start) * kCDSectorSize);
  return reader;
}

std::string Disc::Save(const vtest::TempDir& dir, const std::string& name) const {
  const std::string path = dir / name;
  vtest::WriteFileVector(path, bytes_);
  return path;
}

Bytes WriteSession(backupmedia::CDImageBuilder& builder, uint32_t start, uint32_t capacity) {
  vtest::MemFile output;
  builder.WriteSession(&output, start, capacity);
  EXPECT_EQ(builder.last_error, 0);
  return output.bytes();
}

uint32_t Le32At(const Bytes& bytes, uint32_t sector, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(&bytes.at(size_t(sector) * kCDSectorSize + offset));
}

uint32_t Be32At(const Bytes& bytes, uint32_t sector, uint32_t offset) {
  return Processor::LoadBe<uint32_t>(&bytes.at(size_t(sector) * kCDSectorSize + offset));
}

void NestedFixture::AddTo(backupmedia::CDImageBuilder& builder) const {
  for (const auto& [path, content] : files) {
    const std::u16string name(path.begin(), path.end());
    builder.AddFile(name.c_str(), Source(content));
    ASSERT_EQ(builder.last_error, 0) << path;
  }
}

std::string NestedFixture::SaveUnder(const vtest::TempDir& dir, const std::string& name) const {
  const std::string top = dir / name;
  for (const auto& [path, content] : files) {
    std::filesystem::create_directories(std::filesystem::path(top + path).parent_path());
    vtest::WriteFileBytes(top + path, std::string(content.begin(), content.end()));
  }
  return top;
}

NestedFixture SmallNestedFixture() {
  NestedFixture fixture;
  fixture.files["/readme.txt"] = Bytes{'h', 'e', 'l', 'l', 'o', '\n'};
  fixture.files["/empty"] = Bytes{};
  fixture.files["/data/blocks.bin"] = SeededBytes(3 * kCDSectorSize + 17, 1);
  fixture.files["/data/Mixed Case Name.dat"] = SeededBytes(70000, 2);
  fixture.files["/data/deeper/exact.bin"] = SeededBytes(2 * kCDSectorSize, 3);
  fixture.files["/data/deeper/a"] = Bytes{'a'};
  fixture.files["/zz_last/" + std::string(100, 'n')] = SeededBytes(5, 4);
  return fixture;
}

}  // namespace cdtest
