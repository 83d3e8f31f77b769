// Tape archives on the drive emulation over a file: a 1 GiB stream written through the tape
// writer and read back through the tape reader, beside dd copying the same bytes between files
// 16 KiB at a time (what a tape copy with dd does).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/system_root.h"
#include "imaging/bench/bench_support.h"
#include "imaging/tape/tape_archive_reader.h"
#include "imaging/tape/tape_archive_writer.h"
#include "imaging/tape/tests/emulated_tape_device.h"

namespace {

constexpr uint64_t kStreamBytes = uint64_t(1) << 30;
constexpr uint32_t kPiece = 1 << 20;

std::filesystem::path workDirectory;

// One MiB of random bytes, repeated: a stream that does not compress.
const std::vector<uint8_t>& Piece() {
  static const std::vector<uint8_t> piece = [] {
    std::vector<uint8_t> bytes(kPiece);
    std::mt19937 random(1);
    for (uint8_t& b : bytes) b = uint8_t(random());
    return bytes;
  }();
  return piece;
}

void Report(benchmark::State& state) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kStreamBytes) * 2);
}

void TapeWriteAndRead(benchmark::State& state) {
  bench::WorkDirectory work(workDirectory, "bench_tape");
  std::filesystem::create_directories(work.path() / "dev/tapes/d0");
  Processor::SetSystemRoot(work.path().string());
  vtest::EmulatedTapeDevice device;
  backupmedia::TapeDevice* previous = backupmedia::ReplaceTapeDevice(&device);
  backupmedia::RecorderInfo record{};
  record.kind = backupmedia::kTapeDrive;
  std::string("/dev/tapes/d0/mtn").copy(record.device.data(), record.device.size() - 1);
  const std::string node = (work.path() / "dev/tapes/d0/mtn").string();
  std::vector<uint8_t> buffer(kPiece);
  for (auto _ : state) {
    tapeemu::CreateBlankTape(node);
    auto writer = backupmedia::CreateTapeArchiveWriter(record, nullptr);
    for (uint64_t at = 0; writer && at < kStreamBytes && writer->last_error == fe_none;
         at += kPiece) {
      uint32_t done = 0;
      writer->write(Piece().data(), kPiece, done);
    }
    if (writer) writer->flush();
    if (!writer || writer->last_error != fe_none) {
      state.SkipWithError("the writer failed");
      break;
    }
    writer.reset();
    int32_t error = 0;
    auto reader = backupmedia::CreateTapeArchiveReader(record, nullptr, error);
    uint64_t read = 0;
    while (reader && read < kStreamBytes) {
      uint32_t done = 0;
      reader->read(buffer.data(), kPiece, done);
      if (done == 0) break;
      read += done;
    }
    if (read != kStreamBytes || !reader || reader->last_error != fe_none) {
      state.SkipWithError("the reader failed");
      break;
    }
  }
  backupmedia::ReplaceTapeDevice(previous);
  Processor::SetSystemRoot("/");
  Report(state);
}
BENCHMARK(TapeWriteAndRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The reference: dd copying the same stream from one file to another in 16 KiB blocks.
void DdCopyTool(benchmark::State& state) {
  bench::WorkDirectory work(workDirectory, "bench_dd");
  const std::filesystem::path source = work.path() / "stream";
  const std::filesystem::path target = work.path() / "copy";
  {
    FILE* file = std::fopen(source.c_str(), "wb");
    for (uint64_t at = 0; file && at < kStreamBytes; at += kPiece)
      std::fwrite(Piece().data(), 1, kPiece, file);
    if (!file || std::fclose(file) != 0) {
      state.SkipWithError("cannot write the stream");
      return;
    }
  }
  state.SetLabel("dd bs=16k");
  const std::string command =
      "dd bs=16k status=none if=" + bench::Quoted(source) + " of=" + bench::Quoted(target);
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("dd failed");
      break;
    }
  }
  Report(state);
}
BENCHMARK(DdCopyTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, workDirectory); }
