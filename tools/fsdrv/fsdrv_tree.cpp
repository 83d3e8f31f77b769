#include "tools/fsdrv/fsdrv_tree.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <vector>

#include "tools/fsdrv/fsdrv_text.h"

namespace fsdrv {

namespace fs = std::filesystem;

namespace {

// The size of one write to a host file. The kernel copies a buffered write of 1 MiB into newly
// made large page-cache folios at two to three times the system time per byte of a 64 KiB one
// (perf, dd), which made reading a tree out slower than mcopy; up to 256 KiB costs the same.
constexpr uint32_t kHostPiece = 64 * 1024;

// One transfer buffer for every file: filling a new one per file costs more than a small file.
std::vector<char>& TransferBuffer() {
  static thread_local std::vector<char> buffer(1 << 20);
  return buffer;
}

void CopyOut(si_file& file, const std::string& name, const fs::path& target) {
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) throw UsageError("cannot write " + target.string());
  std::vector<char>& buffer = TransferBuffer();
  for (;;) {
    uint32_t done = 0;
    file.read(buffer.data(), uint32_t(buffer.size()), done);
    // The volume is read in large runs, the host written in small pieces.
    for (uint32_t at = 0; at < done; at += kHostPiece) {
      out.write(buffer.data() + at, std::min(kHostPiece, done - at));
    }
    if (file.last_error == fe_end_of_data) break;
    Check(file, "read " + name);
    if (done < buffer.size()) break;
  }
  if (!out) throw UsageError("cannot write " + target.string());
}

// A host file or folder opened for reading; UsageError when it cannot be.
struct HostFile {
  HostFile(int at, const fs::path& name, int flags = 0, const fs::path& shown = {})
      : fd(::openat(at, name.c_str(), O_RDONLY | O_CLOEXEC | flags)) {
    if (fd < 0) throw UsageError("cannot read " + (shown.empty() ? name : shown).string());
  }
  ~HostFile() { ::close(fd); }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  const int fd;
};

// The host file's bytes into a new volume file at path. A regular file ends at its first short
// read, which saves a read per small file; anything else reads until it reports its end.
void CopyIn(const HostFile& in, bool regular, rio_dir& root, const std::u16string& path) {
  auto file = root.create_file(path.c_str(), false, nullptr);
  if (!file) Check(root, "create " + ToUtf8(path));
  std::vector<char>& buffer = TransferBuffer();
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw UsageError("cannot read the file for " + ToUtf8(path));
    if (got == 0) break;
    uint32_t done = 0;
    file->write(buffer.data(), uint32_t(got), done);
    Check(*file, "write " + ToUtf8(path));
    if (regular && size_t(got) < buffer.size()) break;
  }
  file->flush();
  Check(*file, "flush " + ToUtf8(path));
}

}  // namespace

void GetFile(i_dir& directory, const std::u16string& name, const fs::path& target) {
  auto file = directory.open_file(name.c_str(), true);
  if (!file) Check(directory, "open " + ToUtf8(name));
  CopyOut(*file, ToUtf8(name), target);
}

void GetTree(i_dir& directory, const fs::path& target) {
  fs::create_directories(target);
  auto entry = directory.iterate();
  if (!entry) {
    if (directory.last_error == fe_end_of_data) return;
    Check(directory, "ls");
  }
  // Entries are opened where the iterator stands: no lookup by name.
  for (; entry->last_error == fe_none; entry->next()) {
    const std::string name = ToUtf8(entry->get_name());
    const fs::path host = target / fs::path(name);
    if (entry->get_type() >= 128) {
      auto sub = directory.open_dir_at(*entry);
      if (!sub) Check(directory, "open " + name);
      GetTree(*sub, host);
    } else {
      auto file = directory.open_file_at(*entry, true);
      if (!file) Check(directory, "open " + name);
      CopyOut(*file, name, host);
    }
  }
  if (entry->last_error != fe_end_of_data) Check(*entry, "ls");
}

void PutFile(rio_dir& root, const fs::path& source, const std::u16string& path) {
  const HostFile in(AT_FDCWD, source);
  CopyIn(in, false, root, path);
}

void PutTree(rio_dir& root, const fs::path& source, const std::u16string& path) {
  if (!path.empty()) {
    root.make_dir(path.c_str(), nullptr);
    if (root.last_error == fe_exists) root.last_error = fe_none;
    Check(root, "mkdir " + ToUtf8(path));
  }
  // Sorted, so that runs put the same tree in the same order.
  std::vector<fs::directory_entry> entries(fs::directory_iterator(source), {});
  std::sort(entries.begin(), entries.end());
  // Files are opened by name within the open folder: the kernel walks no whole path per file.
  const HostFile folder(AT_FDCWD, source, O_DIRECTORY);
  for (const auto& entry : entries) {
    const std::u16string child = JoinPath(path, ToUtf16(entry.path().filename().string()));
    if (entry.is_directory()) {
      PutTree(root, entry.path(), child);
    } else {
      const HostFile in(folder.fd, entry.path().filename(), 0, entry.path());
      CopyIn(in, entry.is_regular_file(), root, child);
    }
  }
}

}  // namespace fsdrv
