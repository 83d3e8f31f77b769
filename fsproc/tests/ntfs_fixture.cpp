#include "fsproc/tests/ntfs_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/byte_order.h"
#include "core/system_root.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_runlist.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"

namespace ntfs_test {
namespace {

bool RunTool(const std::vector<std::string>& argv, std::string* out = nullptr) {
  const vtest::CheckerResult result = vtest::RunChecker(argv, {}, 300);
  if (result.exit_code != 0) {
    std::string line;
    for (const auto& arg : argv) line += arg + " ";
    ADD_FAILURE() << line << "failed (" << result.exit_code << "): " << result.err << result.out;
    return false;
  }
  if (out) *out = result.out;
  return true;
}

std::string Field(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  return text.substr(start, text.find('\n', start) - start);
}

// The fill of FilledVolume, run inside the mount in two parts. Sizes are chosen so the volume stays
// small; the last files are made while a filler takes the free space, so the MFT grows in
// fragments.
const char kFillScript[] = R"(set -e
mkdir -p big sub deep/er/still
i=0
while [ $i -lt 600 ]; do
  printf 'file %d with some text\n' $i > big/entry_with_a_long_name_$i.txt
  i=$((i + 1))
done
head -c 70000 /dev/urandom > sub/data.bin
ln sub/data.bin sub/link1.bin
ln sub/data.bin deep/link2.bin
head -c 3000 /dev/urandom > deep/er/still/small
printf 'x' > tiny
setfattr -n user.stream -v "a named stream's value" tiny
dd if=/dev/urandom of=sparse.bin bs=4096 count=2 seek=200 status=none
mkdir packed
setfattr -n system.ntfs_attrib_be -v 0x00000810 packed 2>/dev/null || true
yes 'compressible text ' | head -c 200000 > packed/text.txt
head -c 50000 /dev/urandom > pagefile.sys
head -c 30000 /dev/urandom > hiberfil.sys
head -c 20000 /dev/urandom > sub/pagefile.sys
)";
// Between the two: big/more_<i>.bin for i below kMoreFiles, kMoreBytes random bytes each.
constexpr int kMoreFiles = 200;
constexpr size_t kMoreBytes = 600;
const char kFillScriptEnd[] = R"(set -e
rm -f big/entry_with_a_long_name_1*.txt
free=$(df -B1 . | awk 'NR == 2 { print $4 }')
head -c $((free - 4000000)) /dev/zero > filler
mkdir many
i=0
while [ $i -lt 1000 ]; do
  echo $i > many/m$i
  i=$((i + 1))
done
rm filler
)";

}  // namespace

bool HaveNtfsTools() {
  return vtest::HaveTool("mkntfs") && vtest::HaveTool("ntfsinfo") && vtest::HaveTool("ntfsfix");
}

bool CanMountNtfs() {
  if (!HaveNtfsTools() || !vtest::HaveTool("ntfs-3g") || !vtest::HaveTool("setfattr")) return false;
  if (::access(Processor::SystemPath("/dev/fuse").c_str(), R_OK | W_OK) != 0) {
    vtest::MachineLacks("FUSE (/dev/fuse)");
    return false;
  }
  return vtest::HaveRoot();
}

std::string MakeNtfsImage(const vtest::TempDir& dir, const std::string& name, uint64_t bytes,
                          uint32_t clusterBytes, const std::string& extraOptions) {
  const std::string path = dir / name;
  std::filesystem::remove(path);
  { std::ofstream create(path, std::ios::binary); }
  std::filesystem::resize_file(path, bytes);
  std::vector<std::string> argv = {"mkntfs", "-F", "-Q", "-q"};
  if (clusterBytes) argv.insert(argv.end(), {"-c", std::to_string(clusterBytes)});
  std::istringstream extra(extraOptions);
  for (std::string word; extra >> word;) argv.push_back(word);
  argv.push_back(path);
  if (!RunTool(argv)) return "";
  return path;
}

namespace {

bool RunScript(const std::filesystem::path& mount, const std::string& script) {
  const vtest::CheckerResult result =
      vtest::RunChecker({"sh", "-c", "cd '" + mount.string() + "' && " + script}, {}, 300);
  if (result.exit_code != 0) ADD_FAILURE() << "fill script failed: " << result.err << result.out;
  return result.exit_code == 0;
}

}  // namespace

bool RunInMount(const std::string& image, const std::string& script) {
  return RunInMount(
      image, [&script](const std::filesystem::path& mount) { return RunScript(mount, script); });
}

bool WriteRandom(const std::filesystem::path& path, int flags, uint64_t offset, size_t count,
                 std::mt19937_64& random) {
  std::vector<uint64_t> words((count + 7) / 8);
  for (auto& word : words) word = random();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | flags, 0644);
  if (fd < 0) return false;
  const bool written = ::lseek(fd, off_t(offset), SEEK_SET) == off_t(offset) &&
                       ::write(fd, words.data(), count) == ssize_t(count);
  return ::close(fd) == 0 && written;
}

bool RunInMount(const std::string& image,
                const std::function<bool(const std::filesystem::path& mount)>& fill) {
  const std::string mount = image + ".mnt";
  std::filesystem::create_directories(mount);
  if (!RunTool({"ntfs-3g", image, mount})) return false;
  const bool filled = fill(mount);
  const bool unmounted = RunTool({"umount", mount});
  std::filesystem::remove(mount);
  return filled && unmounted;
}

Census TakeCensus(const std::string& image) {
  Census census;
  const std::string mount = image + ".census";
  std::filesystem::create_directories(mount);
  if (!RunTool({"ntfs-3g", "-o", "ro", image, mount})) return census;
  std::string files, directories, bytes;
  RunTool({"sh", "-c", "find '" + mount + "' -type f -printf '%i\\n' | sort -u | wc -l"}, &files);
  RunTool({"sh", "-c", "find '" + mount + "' -type d | wc -l"}, &directories);
  RunTool({"sh", "-c",
           "find '" + mount +
               "' -type f -printf '%i %s\\n' | sort -u | "
               "awk '{ s += $2 } END { printf \"%d\", s }'"},
          &bytes);
  RunTool({"umount", mount});
  std::filesystem::remove(mount);
  census.files = static_cast<uint32_t>(std::stoul(files));
  census.directories = static_cast<uint32_t>(std::stoul(directories));
  census.bytes = bytes.empty() ? 0 : std::stoull(bytes);
  return census;
}

NtfsInfo ReadNtfsInfo(const std::string& image) {
  NtfsInfo info;
  std::string out;
  if (!RunTool({"ntfsinfo", "-m", image}, &out)) return info;
  info.clusters = static_cast<uint32_t>(std::stoul(Field(out, "Volume Size in Clusters: ")));
  info.allocated = info.clusters - static_cast<uint32_t>(std::stoul(Field(out, "Free Clusters: ")));
  info.version = Field(out, "Volume Version: ");
  return info;
}

Opened Open(const std::string& image, bool readOnly, uint32_t first, uint32_t count) {
  Opened opened;
  opened.disk = vtest::FileDisk::OpenImage(image, 512, readOnly);
  if (!opened.disk) {
    ADD_FAILURE() << "cannot open " << image;
    return opened;
  }
  if (count == 0) count = opened.disk->last_sector + 1 - first;
  opened.volume = std::make_unique<resizer::NTFSProcessor>();
  opened.volume->SetPlacement(opened.disk.get(), 512, first, count, nullptr, nullptr, nullptr);
  return opened;
}

std::vector<std::pair<uint32_t, uint32_t>> AttributeClusters(resizer::NTFSProcessor& volume,
                                                             uint32_t record, uint32_t type,
                                                             const std::u16string& name) {
  std::vector<std::pair<uint32_t, uint32_t>> clusters;
  resizer::AttributeEnumerator file(volume);
  file.Open(record);
  file.EnumAttrs(type, [&](uint8_t* attribute) {
    if (!resizer::NameEquals(attribute, name.data(), uint32_t(name.size()))) return;
    if (!resizer::AttributeIsNonResident(attribute)) return;
    resizer::RunlistReader runs(attribute, volume.blockCount);
    resizer::Run run;
    while (runs.Next(run)) {
      if (run.lcn != resizer::kSparseRun) clusters.emplace_back(uint32_t(run.lcn), run.length);
    }
  });
  return clusters;
}

uint32_t RecordOf(const std::string& image, const std::string& path) {
  std::string out;
  if (!RunTool({"ntfsinfo", "-F", path, image}, &out)) return 0;
  const std::string number = Field(out, "Dumping Inode ");
  return number.empty() ? 0 : static_cast<uint32_t>(std::stoul(number));
}

std::string FormatImage(const vtest::TempDir& dir, const std::string& name, uint64_t bytes,
                        const resizer::FormatParameters& format) {
  const std::string path = dir / name;
  std::filesystem::remove(path);
  { std::ofstream create(path, std::ios::binary); }
  std::filesystem::resize_file(path, bytes);
  uint32_t fsSectors = 0;
  {
    Opened opened = Open(path, false);
    opened.volume->CalculateParameters(format, nullptr);
    try {
      opened.volume->Format();
    } catch (const resizer::Error& error) {
      ADD_FAILURE() << "Format: " << resizer::ErrorDescription(error.Message());
      return "";
    }
    fsSectors = opened.volume->fsSectors;
  }
  // A minimal volume asks for a partition of its own size.
  if (uint64_t{fsSectors} * 512 < bytes)
    std::filesystem::resize_file(path, uint64_t{fsSectors} * 512);
  return path;
}

resizer::FormatParameters NewVolume(uint8_t clusterSectors, bool minimal) {
  resizer::FormatParameters format;
  resizer::ClearFormatParameters(format);
  format.fsType = resizer::kFsNtfs;
  format.blockSectorsWanted = clusterSectors;
  format.minimalSize = minimal;
  return format;
}

std::vector<uint8_t> ReadBytes(const std::string& image, uint64_t offset, size_t count) {
  std::ifstream file(image, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(offset));
  std::vector<uint8_t> bytes(count);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  return bytes;
}

void WriteBytes(const std::string& image, uint64_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) ADD_FAILURE() << "cannot write " << image;
}

const std::string& FilledVolume(uint32_t clusterBytes) {
  // Built once per process under the build tree's working directory, removed at exit.
  static vtest::TempDir dir;
  static std::map<uint32_t, std::string> made;
  auto found = made.find(clusterBytes);
  if (found != made.end()) return found->second;
  const std::string name = "filled_" + std::to_string(clusterBytes) + ".img";
  std::string image = MakeNtfsImage(dir, name, 48u << 20, clusterBytes);
  const auto fill = [](const std::filesystem::path& mount) {
    if (!RunScript(mount, kFillScript)) return false;
    std::mt19937_64 random(600);
    for (int i = 0; i < kMoreFiles; ++i) {
      const auto more = mount / "big" / ("more_" + std::to_string(i) + ".bin");
      if (!WriteRandom(more, O_TRUNC, 0, kMoreBytes, random)) {
        ADD_FAILURE() << "cannot write " << more;
        return false;
      }
    }
    return RunScript(mount, kFillScriptEnd);
  };
  if (!image.empty() && !RunInMount(image, fill)) image.clear();
  return made[clusterBytes] = image;
}

std::string CopyOf(const vtest::TempDir& dir, const std::string& image, const std::string& name) {
  const std::string path = dir / name;
  std::filesystem::copy_file(image, path, std::filesystem::copy_options::overwrite_existing);
  return path;
}

}  // namespace ntfs_test
