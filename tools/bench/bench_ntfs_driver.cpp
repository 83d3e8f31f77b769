// NTFS driver throughput: one 1 GiB file of seeded random bytes written over a one-cluster file of
// a fresh NTFS image through the driver's attribute layer, and read back out of it into a host
// file; beside each, ntfscp and ntfscat doing the same job. Both sides end with an fsync of the file
// they wrote (the image, or the host file), never a system-wide sync. Figures are
// MB/s of file data; the two sides run in alternation (side_by_side.h; goal: at least as fast).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "files/file_error.h"
#include "files/volume_device.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_holders.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "imaging/bench/bench_support.h"
#include "core/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"

namespace {

namespace fs = std::filesystem;
using bench::ImageVolume;
using bench::Quoted;
using bench::Run;

fs::path workDirectory = ".";

constexpr uint64_t kFileBytes = uint64_t(1) << 30;
constexpr uint64_t kImageBytes = uint64_t(1536) << 20;
constexpr uint32_t kChunk = 1 << 20;
// Reads go out to the host file in pieces that stay in the processor's cache between the read and
// the write: 1 MiB pieces cost the host copy about half again as much.
constexpr uint32_t kReadChunk = 64 << 10;
constexpr uint32_t kRounds = 3;
constexpr uint32_t kDataType = 0x80;

struct Source {
  bench::WorkDirectory directory{workDirectory, "bench_ntfs_driver"};
  fs::path file;
  fs::path seed;
  std::string failure;

  Source() {
    failure = bench::SourceFailure(directory, "mkntfs");
    if (failure.empty() && !bench::ToolInstalled("ntfscp")) failure = "ntfscp is not installed";
    if (!failure.empty()) return;
    file = fs::absolute(directory.path() / "big.bin");
    seed = fs::absolute(directory.path() / "seed");
    std::ofstream out(file, std::ios::binary);
    std::mt19937_64 random(104);
    std::vector<uint64_t> chunk(kChunk / 8);
    for (uint64_t done = 0; done < kFileBytes; done += kChunk) {
      for (auto& word : chunk) word = random();
      out.write(reinterpret_cast<const char*>(chunk.data()), kChunk);
    }
    // One cluster: the file starts non-resident, as a file of this size would be.
    std::ofstream(seed, std::ios::binary) << std::string(4096, 'v');
    if (!out) failure = "cannot write the source file";
  }
};

const Source* SourceOrSkip(benchmark::State& state) { return bench::SourceOrSkip<Source>(state); }

// A fresh image holding one small file "big"; its record number.
std::string FreshImage(const fs::path& image, const Source& source, uint64_t& record) {
  if (!bench::MakeEmptyImage(image, kImageBytes) ||
      !Run(bench::WithTools("mkntfs -F -Q -q -c 4096 " + Quoted(image)) + " >/dev/null 2>&1") ||
      !Run(bench::WithTools("ntfscp -q " + Quoted(image) + " " + Quoted(source.seed) + " big") +
           " >/dev/null 2>&1")) {
    return "cannot make the NTFS image";
  }
  const fs::path info = image.string() + ".info";
  if (!Run(bench::WithTools("ntfsinfo -F /big " + Quoted(image)) + " > " + Quoted(info))) {
    return "ntfsinfo cannot find the file";
  }
  std::ifstream text(info);
  std::string line;
  while (std::getline(text, line)) {
    const std::string key = "Dumping Inode ";
    if (line.rfind(key, 0) == 0) record = std::stoull(line.substr(key.size()));
  }
  return record ? "" : "no record number for the file";
}

// The file's data moved through the driver's attribute layer; the image flushed, and a file read
// out synced as the other side's is.
std::string ThroughDriver(const fs::path& image, uint64_t record, const fs::path& host, bool put) {
  ImageVolume volume(image);
  try {
    std::unique_ptr<FileSystemDriver> driver(
        ntfs::NTFSDriver::Probe(&volume, 0, volume.volume_sector_count(), nullptr));
    if (!driver) return "the driver did not mount " + image.string();
    auto& ntfs_volume = static_cast<ntfs::NTFSDriver&>(*driver);
    ntfs::RecordHolder file(ntfs_volume, ntfs_volume.file_records->Open(record));
    ntfs::AttributeHolder data(file->OpenAttribute(kDataType, 0, u""), file.get());
    if (!data) return "the file has no data";
    std::vector<char> chunk(kChunk);
    if (put) {
      std::ifstream in(host, std::ios::binary);
      for (uint64_t offset = 0; offset < kFileBytes; offset += kChunk) {
        in.read(chunk.data(), kChunk);
        if (data->Write(offset, kChunk, chunk.data()) != kChunk) return "short write";
      }
    } else {
      std::ofstream out(host, std::ios::binary);
      const uint64_t size = data->GetSize();
      for (uint64_t offset = 0; offset < size; offset += kReadChunk) {
        const uint32_t read = data->Read(offset, kReadChunk, chunk.data());
        if (read == 0) return "short read";
        out.write(chunk.data(), read);
      }
    }
  } catch (file_error code) {
    return "file_error " + std::to_string(code);
  }
  if (!volume.Flush()) return "cannot sync the image";
  if (put) return "";
  return Run(bench::SyncFileCommand(host)) ? "" : "sync failed";
}

void WriteBesideNtfscp(benchmark::State& state) {
  const Source* source = SourceOrSkip(state);
  if (!source) return;
  const fs::path ours = fs::absolute(source->directory.path() / "ours.img");
  const fs::path theirs = fs::absolute(source->directory.path() / "ntfscp.img");
  uint64_t record = 0;
  uint64_t ignored = 0;
  const std::string ntfscp =
      bench::WithTools("ntfscp -q " + Quoted(theirs) + " " + Quoted(source->file) + " big") +
      " && " + bench::SyncFileCommand(theirs);
  bench::SideBySide result =
      bench::RunSideBySide(kRounds,
                           {[&] { return FreshImage(ours, *source, record); },
                            [&] { return ThroughDriver(ours, record, source->file, true); }},
                           {[&] { return FreshImage(theirs, *source, ignored); },
                            [&] { return bench::ShellStep(ntfscp, "ntfscp"); }});
  if (result.failure.empty() &&
      !Run(bench::WithTools("ntfsfix -n " + Quoted(ours)) + " >/dev/null 2>&1")) {
    result.failure = "ntfsfix finds faults in the written volume";
  }
  bench::ReportSideBySide(
      state, {"NTFS 1 GiB file write", double(kFileBytes) / 1e6, "NTFS driver", "ntfscp", 1.0},
      result);
}
BENCHMARK(WriteBesideNtfscp)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReadBesideNtfscat(benchmark::State& state) {
  const Source* source = SourceOrSkip(state);
  if (!source) return;
  const fs::path image = fs::absolute(source->directory.path() / "read.img");
  uint64_t record = 0;
  std::string failure = FreshImage(image, *source, record);
  if (failure.empty()) failure = ThroughDriver(image, record, source->file, true);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const fs::path out = fs::absolute(source->directory.path() / "out.bin");
  const std::string ntfscat =
      bench::WithTools("ntfscat " + Quoted(image) + " big") + " > " + Quoted(out) + " && " +
      bench::SyncFileCommand(out);
  // Each side writes a new host file: truncating the other side's 1 GiB costs more than the read.
  const auto no_output = [&] {
    std::error_code ignored;
    fs::remove(out, ignored);
    return std::string();
  };
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {no_output, [&] { return ThroughDriver(image, record, out, false); }},
      {no_output, [&] { return bench::ShellStep(ntfscat, "ntfscat"); }});
  bench::ReportSideBySide(
      state, {"NTFS 1 GiB file read", double(kFileBytes) / 1e6, "NTFS driver", "ntfscat", 1.0},
      result);
}
BENCHMARK(ReadBesideNtfscat)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, workDirectory); }
