#pragma once
// What the image engine's throughput benchmarks share: a disk served from bytes in memory, an
// image file as a disk, a builder whose output is only counted, a work directory of their own
// beside the program, the pieces for running the Debian tools they compare against, and main.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "disk/simpledisk.h"
#include "files/file_object.h"
#include "files/posix_file.h"
#include "imaging/backup/backup_image_builder.h"

namespace bench {

// A read-only disk whose sectors are bytes, which must outlive it.
class MemoryDisk : public simpledisk {
 public:
  MemoryDisk(const std::vector<uint8_t>& bytes, uint32_t sectorSize) : bytes_(bytes) {
    sector_size = sectorSize;
    last_sector = uint32_t(bytes.size() / sectorSize - 1);
  }
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    done = 0;
    if (op != kSectorRead || uint64_t(first) + count > uint64_t(last_sector) + 1) return false;
    std::memcpy(buffer, bytes_.data() + size_t(first) * sector_size, size_t(count) * sector_size);
    done = count;
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

constexpr uint32_t kVolumeSectorSize = 512;

// An image file as a sector device, read (and, unless read-only, written) with positioned I/O.
class ImageFileDisk : public simpledisk {
 public:
  explicit ImageFileDisk(const std::filesystem::path& path, bool readOnly = false)
      : fd_(::open(path.c_str(), readOnly ? O_RDONLY : O_RDWR)), readOnly_(readOnly) {
    sector_size = kVolumeSectorSize;
    const off_t size = fd_ < 0 ? 0 : ::lseek(fd_, 0, SEEK_END);
    last_sector = size > 0 ? uint32_t(size / kVolumeSectorSize - 1) : 0;
  }
  ~ImageFileDisk() override {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copies, formats and restores make their target durable, as the Debian tools beside them are
  // made to with sync.
  bool flush() override { return readOnly_ || ::fsync(fd_) == 0; }
  bool IsOpen() const { return fd_ >= 0; }

  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    done = 0;
    const bool write = op == kSectorWrite && !readOnly_;
    if ((op != kSectorRead && !write) || uint64_t(first) + count > uint64_t(last_sector) + 1)
      return false;
    auto* bytes = static_cast<char*>(buffer);
    const size_t length = size_t(count) * kVolumeSectorSize;
    const off_t offset = off_t(first) * kVolumeSectorSize;
    for (size_t moved = 0; moved < length;) {
      char* const at = bytes + moved;
      const off_t position = offset + off_t(moved);
      const ssize_t step = write ? ::pwrite(fd_, at, length - moved, position)
                                 : ::pread(fd_, at, length - moved, position);
      if (step <= 0) return false;
      moved += size_t(step);
    }
    done = count;
    return true;
  }

 private:
  int fd_;
  bool readOnly_;
};

// A medium that keeps nothing but the count of bytes written to it.
class CountingFile : public o_file {
 public:
  explicit CountingFile(uint64_t& written) : written_(written) {}
  void write(const void*, uint32_t length, uint32_t& done) override {
    written_ += length;
    done = length;
  }

 private:
  uint64_t& written_;
};

// A builder that writes into output, coding with compression method; null when it cannot be made.
inline std::unique_ptr<BackupImageBuilder> BuilderInto(std::unique_ptr<o_file> output,
                                                       int32_t method) {
  std::unique_ptr<BackupImageBuilder> builder;
  if (!output || CreateBackupImageBuilder(std::move(output), builder)) return nullptr;
  BackupImageBuilder::Parameters options;
  builder->GetOptions(options);
  options.compressionMethod = method;
  builder->SetOptions(options);
  return builder;
}

// A builder that writes into a CountingFile over written, coding with compression method;
// null when it cannot be made.
inline std::unique_ptr<BackupImageBuilder> CountingBuilder(uint64_t& written, int32_t method) {
  return BuilderInto(std::make_unique<CountingFile>(written), method);
}

// The local file at path, opened close-on-exec with flags (created 0666 under the umask when
// asked to); null when it cannot be opened.
inline std::unique_ptr<posix_file> OpenFile(const std::filesystem::path& path, int flags) {
  int32_t error = 0;
  return OpenLocalFile(path.c_str(), flags | O_CLOEXEC, 0666, error);
}

// A builder into a new archive file at path, coding with compression method; its Close makes the
// archive durable. Null when the file or the builder cannot be made.
inline std::unique_ptr<BackupImageBuilder> ArchiveFileBuilder(const std::filesystem::path& path,
                                                              int32_t method) {
  return BuilderInto(OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC), method);
}

// Images the partition of block into a new archive file at path with compression method, as a
// backup job does, and closes it (which makes it durable); an empty text on success, else what
// failed.
inline std::string BackupIntoFile(const std::filesystem::path& path, int32_t method,
                                  resizer::PartitionParameters& block,
                                  const resizer::PartitionPlacement& placement) {
  std::unique_ptr<BackupImageBuilder> builder = ArchiveFileBuilder(path, method);
  if (!builder) return "cannot create the archive";
  if (resizer::ErrorText failed = builder->BackupPartitionDirect(block, placement, nullptr, false))
    return resizer::ErrorDescription(failed);
  if (resizer::ErrorText failed = builder->Close()) return resizer::ErrorDescription(failed);
  return "";
}

// A path as one shell word.
inline std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A benchmark program run again with kSideSwitch runs one side of a pair and exits, so that our
// side is a process of its own, started, loaded and ended as the tool's side is.
inline constexpr char kSideSwitch[] = "--side";

// The shell command that runs this program again as one side: kSideSwitch, then words quoted.
inline std::string OurSideCommand(const std::vector<std::string>& words) {
  std::string command = Quoted(std::filesystem::read_symlink("/proc/self/exe"));
  command.append(" ").append(kSideSwitch);
  for (const std::string& word : words) command.append(" ").append(Quoted(word));
  return command;
}

// The words after kSideSwitch when this process is a side, else nothing (empty).
inline std::vector<std::string> SideWords(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], kSideSwitch) != 0) return {};
  return std::vector<std::string>(argv + 2, argv + argc);
}

// A side's exit code: 0 when failure is empty, else 1 with the failure on stderr.
inline int SideExit(const std::string& failure) {
  if (failure.empty()) return 0;
  std::fprintf(stderr, "%s\n", failure.c_str());
  return 1;
}

// Writes length bytes as the whole of the file at path; false when any step fails.
inline bool WriteFile(const std::filesystem::path& path, const uint8_t* bytes, size_t length) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes, 1, length, file) == length;
  return std::fclose(file) == 0 && written;
}

// A new directory parent/prefix.XXXXXX, removed with everything in it on destruction. path() is
// empty when it could not be made.
class WorkDirectory {
 public:
  WorkDirectory(const std::filesystem::path& parent, const std::string& prefix) {
    const std::string templ = (parent / (prefix + ".XXXXXX")).string();
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    if (::mkdtemp(name.data())) path_ = name.data();
  }
  ~WorkDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// bytes as the file name in a work directory of its own under parent, for a Debian tool to read;
// failure says why it could not be made (empty when it was).
struct BytesFile {
  BytesFile(const std::filesystem::path& parent, const std::string& prefix, const std::string& name,
            const std::vector<uint8_t>& bytes)
      : directory(parent, prefix), path(directory.path() / name) {
    if (directory.path().empty())
      failure = "cannot make the work directory";
    else if (!WriteFile(path, bytes.data(), bytes.size()))
      failure = "cannot write " + name;
  }

  WorkDirectory directory;
  std::filesystem::path path;
  std::string failure;
};

// main of a benchmark program: sets programDirectory to the folder of the program (argv[0]; "."
// when that names none), where the large work files go rather than into a shared temporary
// folder, runs the benchmarks the command line selects, then afterwards when given.
inline int RunBenchmarks(int argc, char** argv, std::filesystem::path& programDirectory,
                         void (*afterwards)() = nullptr) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (argc > 0) programDirectory = std::filesystem::path(argv[0]).parent_path();
  if (programDirectory.empty()) programDirectory = ".";
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (afterwards) afterwards();
  return 0;
}

}  // namespace bench
