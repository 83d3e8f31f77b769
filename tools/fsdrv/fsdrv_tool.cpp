// fsdrv: a test tool that mounts a file system in an image file through the probe chain and the
// driver framework's adapters, and runs directory and file operations on it. Paths inside the
// volume use '/' or '\'; "/" is the root. Exit status 0 on success, 1 with "error N: ..." on
// stderr when the volume answers file_error N, 2 for a usage mistake.
//
//   fsdrv IMAGE [--sector-size N] [--offset SECTORS] [--read-only] COMMAND ARGS...
//   info | ls [-r] [DIR] | cat FILE | get [-r] SRC HOSTDEST | put [-r] HOSTSRC DEST | mkdir DIR
//   rm FILE | rmdir DIR | mv OLD NEW | attrib PATH HEXBITS | truncate FILE SIZE
//   times FILE WRITE CREATE ACCESS (milliseconds since 1970) | contig FILE LENGTH
//   shortname PATH SHORT | first NAME [NAME2] | sector FILE OFFSET

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "files/control_request.h"
#include "files/fs_dir_reference.h"
#include "files/fs_probe.h"
#include "fsdrivers/volume_openers.h"
#include "testing/disk_volume.h"
#include "testing/file_disk.h"
#include "tools/fsdrv/fsdrv_text.h"
#include "tools/fsdrv/fsdrv_tree.h"

namespace fsdrv {

namespace {

namespace fs = std::filesystem;

struct Volume {
  std::unique_ptr<vtest::FileDisk> disk;
  std::unique_ptr<vtest::DiskVolume> device;
  std::unique_ptr<FileSystemDriver::RootDirReference> root;
};

struct Options {
  std::string image;
  uint32_t sector_size = 512;
  uint32_t offset = 0;
  bool read_only = false;
  std::vector<std::string> words;  // the command and its arguments
  bool recursive = false;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    auto value = [&]() -> uint32_t {
      if (i + 1 >= argc) throw UsageError(word + " needs a value");
      return ParseNumber(argv[++i]);
    };
    if (word == "--sector-size") {
      options.sector_size = value();
    } else if (word == "--offset") {
      options.offset = value();
    } else if (word == "--read-only") {
      options.read_only = true;
    } else if (word == "-r" && !options.words.empty()) {
      options.recursive = true;
    } else if (options.image.empty()) {
      options.image = word;
    } else {
      options.words.push_back(word);
    }
  }
  if (options.image.empty() || options.words.empty()) throw UsageError("no image or command");
  return options;
}

Volume Mount(const Options& options) {
  Volume volume;
  volume.disk = vtest::FileDisk::OpenImage(options.image, options.sector_size, options.read_only);
  if (!volume.disk) throw UsageError("cannot open " + options.image);
  const uint32_t sectors = volume.disk->last_sector + 1;
  if (options.offset >= sectors) throw UsageError("offset past the image");
  const uint32_t count = sectors - options.offset;
  volume.device = std::make_unique<vtest::DiskVolume>(*volume.disk, options.offset, count);
  fsdrivers::RegisterProbes();
  FileSystemDriver* driver = nullptr;
  try {
    driver = OpenFileSystemDriver(volume.device.get(), 0, count, nullptr);
  } catch (file_error code) {
    throw ToolError(code, "the volume cannot be read");
  }
  if (!driver) throw ToolError(fe_corrupted, "no file system recognised");
  volume.root = FileSystemDriver::MakeRoot(driver);
  return volume;
}

// ---- Listing

void PrintEntry(i_dir::iterator& entry, const std::string& prefix) {
  const char16_t* short_name = entry.get_short_name();
  std::printf("%s %10llu %02x %13llu %-12s %s%s\n", entry.get_type() >= 128 ? "d" : "-",
              static_cast<unsigned long long>(entry.get_size()), unsigned(entry.get_attributes()),
              static_cast<unsigned long long>(entry.get_write_time()),
              short_name ? ToUtf8(short_name).c_str() : "-", prefix.c_str(),
              ToUtf8(entry.get_name()).c_str());
}

void List(i_dir& directory, const std::string& prefix, bool recursive) {
  auto entry = directory.iterate();
  if (!entry) {
    if (directory.last_error == fe_end_of_data) return;
    Check(directory, "ls " + prefix);
  }
  std::vector<std::string> subdirectories;
  for (; entry->last_error == fe_none; entry->next()) {
    PrintEntry(*entry, prefix);
    if (entry->get_type() >= 128) subdirectories.push_back(ToUtf8(entry->get_name()));
  }
  if (entry->last_error != fe_end_of_data) Check(*entry, "ls " + prefix);
  if (!recursive) return;
  for (const std::string& name : subdirectories) {
    auto sub = directory.open_dir(ToUtf16(name).c_str());
    if (!sub) Check(directory, "open " + prefix + name);
    List(*sub, prefix + name + "/", true);
  }
}

// ---- Commands

int Run(const Options& options) {
  const std::vector<std::string>& w = options.words;
  const std::string& command = w[0];
  auto need = [&](size_t count, const char* usage) {
    if (w.size() != count + 1 && !(command == "first" && w.size() == count)) {
      throw UsageError(std::string("usage: ") + usage);
    }
  };
  Volume volume = Mount(options);
  rio_dir& root = *volume.root;
  auto path = [&](size_t index) { return VolumePath(w.at(index)); };
  if (command == "info") {
    char16_t label[64];
    root.get_label(label, 64);
    uint64_t total = 0, free = 0, available = 0;
    root.get_space(total, free, available);
    Check(root, "info");
    std::printf("label: %s\ntotal: %llu\nfree: %llu\navailable: %llu\n", ToUtf8(label).c_str(),
                static_cast<unsigned long long>(total), static_cast<unsigned long long>(free),
                static_cast<unsigned long long>(available));
  } else if (command == "ls") {
    std::unique_ptr<i_dir> directory;
    if (w.size() > 1 && !path(1).empty()) {
      directory = root.open_dir(path(1).c_str());
      if (!directory) Check(root, "open " + w[1]);
    }
    List(directory ? *directory : root, "", options.recursive);
  } else if (command == "cat") {
    need(1, "cat FILE");
    const std::string bytes = ReadWhole(root, path(1));
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  } else if (command == "get") {
    need(2, "get [-r] SRC HOSTDEST");
    if (options.recursive) {
      std::unique_ptr<i_dir> source;
      if (!path(1).empty()) {
        source = root.open_dir(path(1).c_str());
        if (!source) Check(root, "open " + w[1]);
      }
      GetTree(source ? *source : root, fs::path(w[2]));
    } else {
      GetFile(root, path(1), fs::path(w[2]));
    }
  } else if (command == "put") {
    need(2, "put [-r] HOSTSRC DEST");
    if (options.recursive) {
      PutTree(root, fs::path(w[1]), path(2));
    } else {
      PutFile(root, fs::path(w[1]), path(2));
    }
  } else if (command == "mkdir") {
    need(1, "mkdir DIR");
    root.make_dir(path(1).c_str(), nullptr);
  } else if (command == "rm") {
    need(1, "rm FILE");
    root.delete_file(path(1).c_str());
  } else if (command == "rmdir") {
    need(1, "rmdir DIR");
    root.remove_dir(path(1).c_str());
  } else if (command == "mv") {
    need(2, "mv OLD NEW");
    root.rename(path(1).c_str(), path(2).c_str());
  } else if (command == "attrib") {
    need(2, "attrib PATH HEXBITS");
    root.set_attributes(path(1).c_str(), uint32_t(std::stoul(w[2], nullptr, 16)));
  } else if (command == "shortname") {
    need(2, "shortname PATH SHORT");
    const std::u16string name = path(1);
    const std::u16string short_name = ToUtf16(w[2]);
    ssfn_request request(name.c_str(), short_name.c_str());
    root.control(&request);
  } else if (command == "first") {
    need(2, "first NAME [NAME2]");
    const std::u16string first = ToUtf16(w[1]);
    const std::u16string second = w.size() > 2 ? ToUtf16(w[2]) : u"";
    mkff_request request(first.c_str(), w.size() > 2 ? second.c_str() : nullptr);
    root.control(&request);
  } else {
    return RunFileCommand(root, w);
  }
  Check(root, command);
  return 0;
}

}  // namespace

}  // namespace fsdrv

int main(int argc, char** argv) {
  try {
    // The disk-name converter's code page comes with the catalogue.
    if (!LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)) {
      throw fsdrv::UsageError("cannot load " VELMORA_MESSAGE_CATALOGUE);
    }
    return fsdrv::Run(fsdrv::ParseOptions(argc, argv));
  } catch (const fsdrv::ToolError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "error %d: %s\n", int(error.code), error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
}
